// The 3D mouse on libspnav, over the spacenavd daemon's socket. spnav.h pulls in Xlib, whose macros
// (None, Bool, Status, KeyPress ...) break other headers: it is included here only.
//
// The library writes to the daemon with write(): a daemon gone between two calls would raise
// SIGPIPE and end the program, so every call that may write holds SIGPIPE back and drops it.
// Before each request the library empties the socket by reading until nothing is readable; a
// socket whose daemon has gone stays readable for ever, so no request is made of a gone daemon.
#include "platform/space_mouse.h"

#include <spnav.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <optional>
#include <thread>
#include <vector>

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

// Holds SIGPIPE blocked in this thread while it lives, and discards one raised meanwhile.
class SigpipeHeld {
public:
    SigpipeHeld()
    {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~SigpipeHeld()
    {
        const timespec none{0, 0};
        while (sigtimedwait(&pipe_, nullptr, &none) > 0) {
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    SigpipeHeld(const SigpipeHeld&) = delete;
    SigpipeHeld& operator=(const SigpipeHeld&) = delete;

private:
    sigset_t pipe_;
    sigset_t previous_;
};

// Whether the daemon's end of the socket is closed or broken (end of file or an error), without
// taking anything from it.
bool peer_gone(int fd)
{
    char byte = 0;
    const ssize_t got = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (got > 0) {
        return false;
    }
    return got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

// Watches the daemon's socket while the library makes a request, for the daemon may hang up just
// after it was found there. On a hang-up a thread puts a timer descriptor that is never armed in
// place of the socket, under the same number so that nothing else can take it: it is never
// readable and refuses reads and writes at once, so the library's emptying loop ends and its
// request fails within the library's own time limit.
class HangUpWatch {
public:
    explicit HangUpWatch(int socket) : socket_(socket), stop_(eventfd(0, EFD_CLOEXEC))
    {
        if (stop_ >= 0) {
            thread_ = std::thread([this] { watch(); });
        }
    }
    ~HangUpWatch()
    {
        static_cast<void>(finish());
        if (stop_ >= 0) {
            close(stop_);
        }
    }
    HangUpWatch(const HangUpWatch&) = delete;
    HangUpWatch& operator=(const HangUpWatch&) = delete;

    // Ends the watch. True when the daemon hung up: the socket has then been replaced.
    bool finish()
    {
        if (thread_.joinable()) {
            const uint64_t stop = 1;
            static_cast<void>(write(stop_, &stop, sizeof stop));
            thread_.join();
        }
        return hung_up_;
    }

private:
    void watch()
    {
        pollfd watched[2] = {{stop_, POLLIN, 0}, {socket_, POLLRDHUP, 0}};
        while (poll(watched, 2, -1) == -1 && errno == EINTR) {
        }
        if ((watched[1].revents & (POLLRDHUP | POLLHUP | POLLERR)) == 0) {
            return;
        }
        const int quiet = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
        if (quiet >= 0) {
            hung_up_ = dup2(quiet, socket_) == socket_;
            close(quiet);
        }
    }

    int socket_;
    int stop_;
    bool hung_up_ = false;
    std::thread thread_;
};

class SpnavDevice : public SpaceMouseDevice {
public:
    explicit SpnavDevice(const SpaceMouseConfig& config) : config_(config) {}
    ~SpnavDevice() override { disconnect(); }

    void load_preferences(const std::string& name) override { name_ = name; }

    bool connect() override
    {
        if (open_) {
            return true;
        }
        const SigpipeHeld held;
        if (spnav_open() == -1) {
            return false;
        }
        open_ = true;
        if (!name_.empty()) {
            spnav_client_name(name_.c_str());
        }
        // A daemon that went away meanwhile leaves the program as without one.
        if (!ask_daemon([] { spnav_evmask(SPNAV_EVMASK_DEFAULT); }) || !refresh_keys()) {
            return false;
        }
        // A device already attached announces no change: its keys are looked at once now.
        if (on_device_change) {
            on_device_change();
        }
        return true;
    }

    void disconnect() override
    {
        if (!open_) {
            return;
        }
        spnav_close();
        open_ = false;
        keyboard_.set_keys(0, {});
    }

    int fd() const override { return open_ ? spnav_fd() : -1; }

    Pending process_pending() override
    {
        if (!open_) {
            return Pending::closed;
        }
        const SigpipeHeld held;
        std::optional<SpaceMouseSample> motion;
        for (const spnav_event& event : take_waiting_events()) {
            if (!open_) {
                break;
            }
            if (event.type == SPNAV_EVENT_MOTION) {
                motion = sample_from_motion({event.motion.x, event.motion.y, event.motion.z, event.motion.rx,
                                             event.motion.ry, event.motion.rz},
                                            config_.axis_signs);
                continue;
            }
            report_motion(motion);
            if (event.type == SPNAV_EVENT_BUTTON) {
                report_button(event.button.bnum + 1, event.button.press != 0);
            } else if (event.type == SPNAV_EVENT_DEV && refresh_keys() && on_device_change) {
                on_device_change();
            }
        }
        report_motion(motion);
        if (open_ && daemon_gone()) {
            disconnect();
        }
        return open_ ? Pending::handled : Pending::closed;
    }

private:
    // Every event that has arrived, read before any request: the library throws away what is
    // still unread when it makes one, and a closed connection shows only behind the last event.
    static std::vector<spnav_event> take_waiting_events()
    {
        std::vector<spnav_event> events;
        spnav_event event{};
        while (spnav_poll_event(&event) != 0) {
            events.push_back(event);
        }
        return events;
    }

    static bool daemon_gone()
    {
        const int socket = spnav_fd();
        return socket == -1 || peer_gone(socket);
    }

    // Makes a request of the daemon through `request`, unless the daemon has gone. False when it
    // has gone, before or during the request: the device is then disconnected.
    template <typename Request>
    bool ask_daemon(Request request)
    {
        if (daemon_gone()) {
            disconnect();
            return false;
        }
        HangUpWatch watch(spnav_fd());
        request();
        if (watch.finish()) {
            disconnect();
            return false;
        }
        return true;
    }

    bool refresh_keys()
    {
        int count = 0;
        if (!ask_daemon([&count] { count = spnav_dev_buttons(); })) {
            return false;
        }
        keyboard_.set_keys(count > 0 ? count : 0, config_.key_labels);
        return true;
    }

    void report_motion(std::optional<SpaceMouseSample>& motion)
    {
        if (!motion) {
            return;
        }
        sensor_.set_sample(*motion);
        motion.reset();
        if (on_sensor_input) {
            on_sensor_input();
        }
    }

    void report_button(int32_t key, bool pressed)
    {
        keyboard_.set_key_down(key, pressed);
        if (!pressed && on_key_up) {
            on_key_up(key);
        }
    }

    SpaceMouseConfig config_;
    std::string name_;
    bool open_ = false;
};

} // namespace

std::unique_ptr<SpaceMouseDevice> make_spnav_device(const SpaceMouseConfig& config)
{
    return std::make_unique<SpnavDevice>(config);
}
