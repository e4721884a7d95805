/*
 * Tests how STL files are classified and when opening one is refused. detect_stl_kind is checked
 * through kind_of against a table of sizes, facet counts and leading bytes. The StlOpen tests
 * write fixture bytes into a TempDir, call ModelSet::add_file, and check that each refusal records
 * the read-failure message exactly once through the RecordingUi, leaves the model count unchanged
 * and keeps the store's invariants. Non-regular files must be refused quickly, with PipeRelease
 * unblocking a reader stuck on a FIFO, and paths must be refused when their UTF-16 form does not
 * convert exactly.
 */
#include "model/model_set.h"
#include "model/stl_kind.h"
#include "platform/recording_ui.h"
#include "tests/model/stl_fixtures.h"
#include "tests/model/store_checks.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace stl_fixtures;

namespace {

// The single message each refusal below must produce, compared against the whole list of recorded
// messages.
const std::u16string kReadFailedMessage = u"STLファイルの読み込みに失敗しました。";

StlFileKind kind_of(std::string_view prefix, uint64_t size, uint32_t count = 0xFFFFFFFF)
{
    // The probe starts zero-filled at the size the detector reads; the prefix is copied in first
    // and then bytes 80 to 83 take the count little-endian, so the probe must hold at least 84
    // bytes, and a prefix longer than 80 bytes would lose its tail to the count.
    std::array<uint8_t, kStlKindProbeSize> head{};
    std::copy(prefix.begin(), prefix.end(), head.begin());
    for (int i = 0; i < 4; ++i)
        head[80 + i] = static_cast<uint8_t>(count >> (8 * i));
    return detect_stl_kind(size, head);
}

TEST(StlKind, DetectedFromTheCountAndTheFirstFiveBytes)
{
    using namespace std::string_view_literals;
    // The rows pin down these rules: a count n means binary when the size lies from 84 + 50 n up
    // to 49 bytes beyond that, so n = 3 accepts 234 to 283 and rejects 284, and n = 0 accepts 84
    // to 133. Otherwise the first five bytes decide: "solid" in any case, or, after a byte-order
    // mark, the letters that still fit in five bytes. With size 300 and count 7, which needs 434
    // bytes, the text rule decides. A matching count wins over a text-looking start.
    const struct {
        const char* what;
        std::string_view prefix;
        uint64_t size;
        uint32_t count;
        StlFileKind kind;
    } cases[] = {
        {"count matches 84 + 50n", "", 84 + 50 * 3, 3, stl_binary},
        {"count matches with 49 bytes more", "", 84 + 50 * 3 + 49, 3, stl_binary},
        {"50 bytes more: first bytes decide", "", 84 + 50 * 3 + 50, 3, stl_not_recognised},
        {"count 0 in 100 bytes", "", 100, 0, stl_binary},
        {"count 0 in 133 bytes", "", 133, 0, stl_binary},
        {"count 0 in 134 bytes", "", 134, 0, stl_not_recognised},
        {"header starting with solid", "solid binary", 84 + 50 * 2, 2, stl_binary},
        {"text, matching count bytes", "solid x", 84 + 50 * 0x20202020ull, 0x20202020, stl_binary},
        {"solid", "solid", 300, 7, stl_text},
        {"SOLID", "SOLID", 300, 7, stl_text},
        {"SoLiD", "SoLiD", 300, 7, stl_text},
        {"blank before solid", " solid", 300, 7, stl_not_recognised},
        {"UTF-8 mark, sO", "\xEF\xBB\xBFsO", 300, 7, stl_text_utf8},
        {"UTF-8 mark, So", "\xEF\xBB\xBFSo", 300, 7, stl_text_utf8},
        {"UTF-8 mark, sx", "\xEF\xBB\xBFsx", 300, 7, stl_not_recognised},
        {"UTF-16LE mark", "\xFF\xFEs\0o"sv, 300, 7, stl_text_utf16le},
        {"UTF-16LE mark, capitals", "\xFF\xFES\0O"sv, 300, 7, stl_text_utf16le},
        {"UTF-16LE without mark", "s\0o\0l"sv, 300, 7, stl_not_recognised},
        {"UTF-16BE mark", "\xFE\xFF\0s\0"sv, 300, 7, stl_text_utf16be},
        {"UTF-16BE mark, capital", "\xFE\xFF\0S\0"sv, 300, 7, stl_text_utf16be},
    };
    // c.what names the failing row, since every row runs inside one test.
    for (const auto& c : cases)
        EXPECT_EQ(kind_of(c.prefix, c.size, c.count), c.kind) << c.what;
}

class StlOpen : public testing::Test {
protected:
    // The store reports through ui; dir is declared first, so the folder is removed only after
    // store and ui are destroyed.
    StlOpen() { store.ui = &ui; }
    TempDir dir;
    RecordingUi ui;
    ModelSet store;
};

TEST_F(StlOpen, RefusesWithTheReadFailureMessage)
{
    using namespace std::string_literals;
    // One text shared by the two cases that alter it: one with a leading blank, and one encoded as
    // UTF-16LE with its two-byte mark cut off.
    const std::string text = text_stl(unit_cube_facets());
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"99 bytes", binary_stl_bytes(unit_cube_facets()).substr(0, 99)},
        {"empty binary of 84 bytes", binary_stl_head(0)},
        {"blank before solid", " " + text},
        {"UTF-16BE text", "\xFE\xFF\0s\0o\0l\0i\0d"s + std::string(200, '\0')},
        {"UTF-16LE text without mark", encode_text(text, Encoding::utf16le_bom).substr(2)},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so each refusal must add exactly one message.
        ui.messages.clear();
        EXPECT_FALSE(store.add_file(dir.write("refused.stl", c.bytes))) << c.what;
        EXPECT_EQ(ui.messages, std::vector<std::u16string>{kReadFailedMessage}) << c.what;
        EXPECT_EQ(store.model_count, 0);
        expect_store_invariants(store);
    }
}

// Opens the named pipe for writing once `after` has passed and closes it again: a reader that
// waits for a writer is then released, so that a test whose read would hang fails by its time.
class PipeRelease {
public:
    // The thread sleeps 20 ms per round and, once after has passed, tries to open the FIFO for
    // writing; with O_NONBLOCK that open fails at once while no reader has the FIFO open, and
    // succeeds only when a reader is waiting, which lets that reader's open return.
    PipeRelease(std::string path, std::chrono::milliseconds after)
        : thread_([this, path = std::move(path), after] {
              const auto until = std::chrono::steady_clock::now() + after;
              // The loop keeps releasing until the destructor sets done_, so blocked opens in
              // later cases are released too.
              while (!done_) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
                  if (std::chrono::steady_clock::now() < until)
                      continue;
                  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
                  if (fd >= 0)
                      ::close(fd);
              }
          })
    {
    }
    ~PipeRelease()
    {
        // Setting done_ before join ends the loop within one 20 ms sleep.
        done_ = true;
        thread_.join();
    }

private:
    // Declared before thread_, so it is initialised before the thread starts reading it.
    std::atomic<bool> done_{false};
    std::thread thread_;
};

TEST_F(StlOpen, WhatIsNoRegularFileIsRefusedAtOnce)
{
    const std::string pipe = dir.file("pipe.stl");
    // The FIFO and the bound Unix socket both appear as files in the folder; bind creates the
    // socket's file.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string socket_path = dir.file("socket.stl");
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is zero-filled and the path must be shorter than it, which leaves room for the
    // terminating NUL.
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    socket_path.copy(address.sun_path, socket_path.size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // With one model loaded, every refusal can be checked to leave the count at 1.
    ASSERT_TRUE(store.add_file(dir.write("cube.stl", binary_stl_bytes(unit_cube_facets()))));

    // The release comes after 3 s, but each case must finish within 2 s, so a refusal passes only
    // if it did not wait on the pipe; a blocked open still returns, and the test fails instead of
    // hanging.
    const PipeRelease release(pipe, std::chrono::seconds(3));
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"named pipe", pipe},
        {"socket", socket_path},
        {"device without end", "/dev/zero"},
        {"folder", dir.path()},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(store.add_file(widen(c.path))) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.what;
        EXPECT_EQ(ui.messages, std::vector<std::u16string>{kReadFailedMessage}) << c.what;
        EXPECT_EQ(store.model_count, 1) << c.what;
        expect_store_invariants(store);
    }
    ::close(listener);
}

TEST_F(StlOpen, PathsThatDoNotConvertExactlyAreRefusedWithTheMessage)
{
    const std::string bytes = binary_stl_bytes(unit_cube_facets());
    // A lossy or truncated conversion of either path below would open this file, so both paths
    // must be refused even though it exists.
    dir.write("a?.stl", bytes);
    // An unpaired surrogate would become '?' in a lossy conversion and open "a?.stl".
    std::u16string lone = dir.wide_file("a");
    lone += char16_t(0xD800);
    lone += u".stl";
    EXPECT_FALSE(store.add_file(lone));
    // A NUL would end the narrow name early and open "a?.stl".
    std::u16string nul = dir.wide_file("a?.stl");
    nul += u'\0';
    nul += u"x";
    EXPECT_FALSE(store.add_file(nul));
    EXPECT_EQ(ui.messages, std::vector<std::u16string>(2, kReadFailedMessage));
    EXPECT_EQ(store.model_count, 0);

    // The narrow path with its terminator must fit 512 bytes: a 512-byte path is refused before
    // any opening, a 511-byte one (missing here) when the opening fails.
    auto path_of_length = [&](size_t length) {
        // Starting from the folder's path, 'p' pads the path and every 100th byte is a slash,
        // giving nested names that do not exist, so the 511-byte path fails when it is opened.
        std::string path = dir.path();
        while (path.size() < length)
            path += path.size() % 100 == 0 ? '/' : 'p';
        return widen(path);
    };
    for (const size_t length : {512u, 511u}) {
        ui.messages.clear();
        EXPECT_FALSE(store.add_file(path_of_length(length)));
        EXPECT_EQ(ui.messages, std::vector<std::u16string>{kReadFailedMessage}) << length;
    }
    EXPECT_EQ(store.model_count, 0);
}

TEST_F(StlOpen, SmallBinaryWithCountZeroIsAModelWithoutFacets)
{
    // An 84-byte head with count 0, padded with 'x' to 100 bytes, lies within the 84 to 133 bytes
    // that count 0 allows, so it is read as binary with no facets.
    std::string bytes = binary_stl_head(0);
    bytes.resize(100, 'x');
    ASSERT_TRUE(store.add_file(dir.write("empty.stl", bytes)));
    EXPECT_EQ(store.model_facet_count[0], 0);
    EXPECT_EQ(store.model_file_kind[0], stl_binary);
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
