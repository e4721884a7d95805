/*
 * Gathers output in a buffer of kBufferSize bytes and passes it to write() whenever the buffer
 * fills, and again at finish. open resets the buffer and the failure flag, append and reserve fill
 * the buffer, and each opened file ends either in finish or, through the destructor, in abandon.
 * After the first failed write, failed_ stays set, later flushes discard their bytes, and finish
 * removes the file.
 */
#include "model/file_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool is_regular_file(int descriptor)
{
    struct stat status{};
    return ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

FileOutput::FileOutput() : buffer_(kBufferSize, '\0') {}

FileOutput::~FileOutput()
{
    if (descriptor_ >= 0) {
        abandon();
    }
}

bool FileOutput::open(const std::string& path)
{
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor_ < 0) {
        return false;
    }
    path_ = path;
    used_ = 0;
    failed_ = false;
    return true;
}

void FileOutput::append(const void* bytes, size_t count)
{
    const char* from = static_cast<const char*>(bytes);
    while (count > 0) {
        // Flushing only a full buffer splits a long append into whole-buffer writes: with 10 bytes
        // free and 30 to append, 10 are copied, the buffer is written, then 20 are copied.
        if (used_ == kBufferSize) {
            flush();
        }
        const size_t part = std::min(count, kBufferSize - used_);
        std::memcpy(buffer_.data() + used_, from, part);
        used_ += part;
        from += part;
        count -= part;
    }
}

void FileOutput::flush()
{
    const char* from = buffer_.data();
    size_t left = used_;
    // Emptied before writing, so after a failure the buffer is reused and the dropped bytes are
    // not kept.
    used_ = 0;
    while (left > 0 && !failed_) {
        const ssize_t written = ::write(descriptor_, from, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A zero return counts as failure; otherwise the loop could repeat without making
        // progress.
        if (written <= 0) {
            failed_ = true;
            break;
        }
        from += written;
        left -= static_cast<size_t>(written);
    }
}

bool FileOutput::finish()
{
    if (descriptor_ < 0) {
        return false;
    }
    flush();
    if (failed_) {
        abandon();
        return false;
    }
    const bool regular = is_regular_file(descriptor_);
    const int result = ::close(descriptor_);
    descriptor_ = -1;
    if (result != 0) {
        failed_ = true;
        if (regular) {
            ::unlink(path_.c_str());
        }
        return false;
    }
    return true;
}

// Closes the file and removes it when it is a regular file (never a device such as /dev/full).
void FileOutput::abandon()
{
    const bool regular = is_regular_file(descriptor_);
    ::close(descriptor_);
    descriptor_ = -1;
    failed_ = true;
    if (regular) {
        ::unlink(path_.c_str());
    }
}
