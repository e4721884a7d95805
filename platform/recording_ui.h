// A UiServices that records every call, for tests.
#pragma once

#include "platform/ui_services.h"

#include <string>
#include <vector>

struct ProgressRecord {
    ProgressKind kind;
    std::u16string count_text;
    std::vector<int> positions;
    bool closed = false;
};

class RecordingUi : public UiServices {
public:
    void show_message(std::u16string_view text) override;
    void request_repaint() override;
    std::unique_ptr<ProgressSink> begin_progress(ProgressKind kind, std::u16string_view count_text) override;
    bool showing_message() const override { return message_open; }

    std::vector<std::u16string> messages;
    int repaint_requests = 0;
    // One record per progress window opened, in order.
    std::vector<ProgressRecord> progress;
    // What showing_message answers: a test's stand-in for a message box left open.
    bool message_open = false;
};
