// Opening an STL file: the path in the narrow encoding, the size and kind checks, and the choice
// of reader. Binary files are told apart by their facet count matching the size (84-byte head,
// 50 bytes per facet); text files by their first five bytes, with or without a byte-order mark.
#include "model/stl_kind.h"

#include "model/narrow_path.h"
#include "model/stl_read_common.h"

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The narrow path with its terminator must fit this many bytes.
constexpr size_t kMaxNarrowPathBytes = 512;

bool is_letter(uint8_t byte, char lower) { return byte == lower || byte == lower - 'a' + 'A'; }

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

} // namespace

StlFileKind detect_stl_kind(uint64_t file_size, std::span<const uint8_t, kStlKindProbeSize> b)
{
    const uint32_t count = uint32_t{b[kBinaryStlCountOffset]} | uint32_t{b[kBinaryStlCountOffset + 1]} << 8 |
                           uint32_t{b[kBinaryStlCountOffset + 2]} << 16 | uint32_t{b[kBinaryStlCountOffset + 3]} << 24;
    if (count == (file_size - kBinaryStlFirstRecord) / kBinaryStlRecordSize)
        return stl_binary;
    if (is_letter(b[0], 's') && is_letter(b[1], 'o') && is_letter(b[2], 'l') && is_letter(b[3], 'i') &&
        is_letter(b[4], 'd'))
        return stl_text;
    if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF && is_letter(b[3], 's') && is_letter(b[4], 'o'))
        return stl_text_utf8;
    if (b[0] == 0xFF && b[1] == 0xFE && is_letter(b[2], 's') && b[3] == 0x00 && is_letter(b[4], 'o'))
        return stl_text_utf16le;
    if (b[0] == 0xFE && b[1] == 0xFF && b[2] == 0x00 && is_letter(b[3], 's') && b[4] == 0x00)
        return stl_text_utf16be;
    return stl_not_recognised;
}

namespace {

// Opens the file for reading without ever waiting on it, and only when it is a regular file: a
// named pipe, a socket, a device or a folder is refused at once. (Opening a named pipe the usual
// way waits for a writer, and a device can give bytes without end.)
FilePtr open_regular_file(const std::string& narrow, uint64_t& size)
{
    const int fd = ::open(narrow.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // Reads of a regular file never wait; the flag goes so that they behave as usual all the same.
    const int flags = fcntl(fd, F_GETFL);
    FILE* file = flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
        return nullptr;
    }
    size = static_cast<uint64_t>(status.st_size);
    return FilePtr(file);
}

// Opens the file, detects its kind and has its reader read it into slot index; false for a file
// that cannot be opened or read as STL.
bool read_stl_file(ModelSet& store, int32_t index, const std::u16string& path)
{
    // The narrow name must be exact: a path that does not convert is refused, never approximated.
    const std::optional<std::string> narrow = narrow_path(path, kMaxNarrowPathBytes - 1);
    if (!narrow)
        return false;
    uint64_t size = 0;
    const FilePtr file = open_regular_file(*narrow, size);
    if (!file || size < kMinStlFileSize)
        return false;
    std::array<uint8_t, kStlKindProbeSize> head{};
    if (std::fread(head.data(), 1, head.size(), file.get()) != head.size())
        return false;
    const StlFileKind kind = detect_stl_kind(size, head);
    store.model_file_kind[index] = kind;
    if (kind == stl_not_recognised || kind == stl_text_utf16be)
        return false;
    // Linux has no text modes: the readers take the raw bytes from the start and decode them.
    if (std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    switch (kind) {
    case stl_binary:
        return store.read_stl_binary(index, file.get());
    case stl_text:
        return store.read_stl_text(index, file.get());
    default:
        return store.read_stl_text_wide(index, file.get(), kind);
    }
}

} // namespace

bool ModelSet::read_stl(int32_t index, std::u16string path)
{
    if (path.empty())
        return false;
    model_path[index] = path;
    model_file_kind[index] = stl_not_recognised;
    if (read_stl_file(*this, index, path))
        return true;
    // Every refusal is told once, after the file is closed and the store is as it was.
    ui->show_message(kReadFailedMessage);
    return false;
}
