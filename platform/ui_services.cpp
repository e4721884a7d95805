/*
 * Provides two UiServices. null_ui returns a static instance that does nothing. RecordingUi stores
 * each message, counts repaint requests and logs each progress window as a record in its progress
 * list. A RecordedProgress holds its record's index, not a pointer, because later begin_progress
 * calls may reallocate the vector. It appends each position it is given and marks its record
 * closed when destroyed.
 */
#include "platform/recording_ui.h"

namespace {

class NullProgress : public ProgressSink {
public:
    void set_position(int) override {}
};

class NullUi : public UiServices {
public:
    void show_message(std::u16string_view) override {}
    void request_repaint() override {}
    std::unique_ptr<ProgressSink> begin_progress(ProgressKind, std::u16string_view) override
    {
        return std::make_unique<NullProgress>();
    }
};

class RecordedProgress : public ProgressSink {
public:
    RecordedProgress(std::vector<ProgressRecord>& records, size_t index) : records_(records), index_(index) {}
    ~RecordedProgress() override { records_[index_].closed = true; }
    void set_position(int position) override { records_[index_].positions.push_back(position); }

private:
    std::vector<ProgressRecord>& records_;
    size_t index_;
};

} // namespace

UiServices& null_ui()
{
    static NullUi ui;
    return ui;
}

void RecordingUi::show_message(std::u16string_view text)
{
    messages.emplace_back(text);
}

void RecordingUi::request_repaint()
{
    ++repaint_requests;
}

std::unique_ptr<ProgressSink> RecordingUi::begin_progress(ProgressKind kind, std::u16string_view count_text)
{
    progress.push_back(ProgressRecord{kind, std::u16string(count_text), {}, false});
    return std::make_unique<RecordedProgress>(progress, progress.size() - 1);
}
