// Buffered writing of a new file for the model writers: large blocks, every write and the close
// checked, and a file that could not be written completely is removed rather than left behind
// truncated.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// Copies text to out (inside a block from FileOutput::reserve) and returns the end.
inline char* put_text(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

class FileOutput {
public:
    // Bytes gathered before each write to the file.
    static constexpr size_t kBufferSize = size_t{1} << 20;

    FileOutput();
    ~FileOutput(); // an unfinished file is closed and removed
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    // Creates the file, or truncates an existing one, for writing. False when it cannot be opened.
    bool open(const std::string& path);

    // Room for at least `bytes` (at most kBufferSize) bytes at the returned pointer; hand the
    // end of what was written to commit().
    char* reserve(size_t bytes)
    {
        if (kBufferSize - used_ < bytes) {
            flush();
        }
        return buffer_.data() + used_;
    }
    void commit(const char* end) { used_ = static_cast<size_t>(end - buffer_.data()); }

    void append(const void* bytes, size_t count);

    // True once a write has failed; later writes are dropped.
    bool failed() const { return failed_; }

    // Writes out the rest and closes the file. True when every byte reached the file and the
    // close succeeded; otherwise the partial file is removed and the result is false.
    bool finish();

private:
    void flush();
    void abandon();

    std::string buffer_;
    size_t used_ = 0;
    int descriptor_ = -1;
    std::string path_;
    bool failed_ = false;
};
