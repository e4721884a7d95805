/*
 * Emulates the spacenavd daemon over a Unix stream socket for tests of the 3D mouse. The
 * constructor binds and listens, then starts serve on a thread. serve polls a wake pipe and either
 * the listening socket or the one client: it grants the protocol change on connect and hands each
 * later eight-word request to answer. Events go out from the test's thread through send_words,
 * which shares the client descriptor with the serve thread through an atomic and serialises writes
 * with the mutex. The destructor stops the thread through the pipe before closing anything the
 * thread polls.
 */
#include "tests/support/fake_spacenavd.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace {

constexpr int kRequestTag = 0x7faa0000;
// Splits a request's first word into its tag half and its code half.
constexpr int kTagMask = static_cast<int>(0xffff0000u);
constexpr int kChangeProtocol = 0x5500;
constexpr int kSetName = 0x1000;
constexpr int kDeviceButtons = 0x2003;
constexpr int kEventMotion = 0;
constexpr int kEventPress = 1;
constexpr int kEventRelease = 2;
constexpr int kEventDevice = 3;
// Bytes of a name a request carries, in its first six words.
constexpr size_t kNameChunk = 24;

// Reads exactly `size` bytes unless the connection ends or fails.
bool read_all(int fd, void* data, size_t size)
{
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = read(fd, p, size);
        // A result of zero means the peer closed the connection. A negative result means the read
        // failed. Either way the caller stops waiting for the message.
        if (got <= 0) {
            return false;
        }
        p += got;
        size -= static_cast<size_t>(got);
    }
    return true;
}

void write_all(int fd, const void* data, size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        // MSG_NOSIGNAL keeps a write to a client that has gone from raising SIGPIPE and ending the
        // test process. On any failure the rest of the message is dropped silently.
        const ssize_t put = send(fd, p, size, MSG_NOSIGNAL);
        if (put <= 0) {
            return;
        }
        p += put;
        size -= static_cast<size_t>(put);
    }
}

} // namespace

FakeSpacenavd::FakeSpacenavd(std::string socket_path, int buttons) : path_(std::move(socket_path)), buttons_(buttons)
{
    // A socket file left by an earlier run would make bind fail, so any old one is removed first.
    unlink(path_.c_str());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zero-initialised and at most size - 1 bytes are copied, so sun_path always
    // ends in a zero byte.
    std::strncpy(address.sun_path, path_.c_str(), sizeof address.sun_path - 1);
    listen_fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    if (listen_fd_ < 0 || pipe(wake_) != 0 ||
        bind(listen_fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listen_fd_, 1) != 0) {
        if (listen_fd_ >= 0) {
            close(listen_fd_);
        }
        // On any setup failure listen_fd_ is left at -1, listening() reports false and no thread
        // is started.
        listen_fd_ = -1;
        return;
    }
    thread_ = std::thread([this] { serve(); });
}

FakeSpacenavd::~FakeSpacenavd()
{
    // A byte on the wake pipe makes the poll in serve return with watched[0] readable, and serve
    // then exits. Without it, join would block forever on a poll with no timeout.
    if (wake_[1] >= 0) {
        const char stop = 1;
        static_cast<void>(write(wake_[1], &stop, 1));
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    // Descriptors are closed only after the thread has been joined, so serve never polls or reads
    // a closed descriptor.
    close_client();
    for (const int fd : {listen_fd_, wake_[0], wake_[1]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    unlink(path_.c_str());
}

void FakeSpacenavd::serve()
{
    int client = -1;
    while (true) {
        // While a client is connected, the listening socket is not watched, so a second client
        // waits in the backlog until the first is gone.
        pollfd watched[2] = {{wake_[0], POLLIN, 0}, {client >= 0 ? client : listen_fd_, POLLIN, 0}};
        if (poll(watched, 2, -1) <= 0 || (watched[0].revents & POLLIN) != 0) {
            return;
        }
        if (client < 0) {
            client = accept(listen_fd_, nullptr, nullptr);
            if (client >= 0 && hang_up_) {
                close(client);
                client = -1;
                continue;
            }
            // The client asks for protocol version 1 first, and gets it.
            int change = 0;
            // The first request is the protocol change. Its contents are read but not checked, and
            // version 1 is always granted.
            if (client < 0 || !read_all(client, &change, sizeof change)) {
                continue;
            }
            const int granted = kRequestTag | kChangeProtocol | 1;
            write_all(client, &granted, sizeof granted);
            if (hang_up_after_greeting_) {
                if (motion_before_hang_up_) {
                    const int motion[8] = {kEventMotion, 1, 2, 3, 0, 0, 0, 16};
                    write_all(client, motion, sizeof motion);
                }
                close(client);
                client = -1;
                continue;
            }
            // Publishing the descriptor lets send_words and close_client reach the client from the
            // test's thread.
            client_fd_ = client;
            continue;
        }
        int request[8] = {};
        if (!read_all(client, request, sizeof request)) {
            // The client hung up, or the test closed the connection.
            client = -1;
            continue;
        }
        answer(request);
    }
}

void FakeSpacenavd::answer(const int (&request)[8])
{
    const int code = request[0] & ~kTagMask;
    // Name chunks carry no request tag, so they are handled before the tag test. Each chunk adds
    // up to 24 bytes, and strnlen stops the last, shorter one at its zero byte.
    if (code == kSetName) {
        // The library sends the name without the request tag, and waits for no answer.
        std::lock_guard<std::mutex> lock(mutex_);
        const char* chars = reinterpret_cast<const char*>(request + 1);
        name_.append(chars, strnlen(chars, kNameChunk));
        return;
    }
    if ((request[0] & kTagMask) != kRequestTag) {
        return;
    }
    // The reply echoes the request word and leaves the other words at zero. Only the button-count
    // request fills in a value.
    int reply[8] = {request[0], 0, 0, 0, 0, 0, 0, 0};
    if (code == kDeviceButtons) {
        reply[1] = buttons_;
    }
    send_words(reply);
    if (code == kDeviceButtons) {
        // The flag is set only after the answer has been written, so a true wait_for_client means
        // the count is already waiting in the client's socket.
        asked_buttons_ = true;
    }
}

void FakeSpacenavd::send_words(const int (&words)[8])
{
    // The descriptor is read once, so a close_client on another thread cannot change it mid-write.
    const int fd = client_fd_;
    if (fd >= 0) {
        // Writes from the serve thread and the test's thread go through this lock, so their
        // eight-word messages never interleave.
        std::lock_guard<std::mutex> lock(mutex_);
        write_all(fd, words, sizeof words);
    }
}

bool FakeSpacenavd::wait_for_client(int timeout_ms)
{
    // The flag is polled every 5 ms, so a return of false comes no earlier than timeout_ms.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!asked_buttons_) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string FakeSpacenavd::client_name()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return name_;
}

void FakeSpacenavd::send_motion(int x, int y, int z, int rx, int ry, int rz)
{
    // The last word is the event's period.
    send_words({kEventMotion, x, y, z, rx, ry, rz, 16});
}

void FakeSpacenavd::send_button(int button, bool press)
{
    send_words({press ? kEventPress : kEventRelease, button, 0, 0, 0, 0, 0, 0});
}

void FakeSpacenavd::send_device_added() { send_words({kEventDevice, 0, 1, 0x200, 0, 0, 0, 0}); }

void FakeSpacenavd::close_client()
{
    // exchange hands the descriptor to exactly one caller, so the destructor and an earlier
    // close_client never close it twice.
    const int fd = client_fd_.exchange(-1);
    if (fd >= 0) {
        // shutdown wakes the serve thread's read with end of file before the descriptor is closed.
        shutdown(fd, SHUT_RDWR);
        close(fd);
    }
}
