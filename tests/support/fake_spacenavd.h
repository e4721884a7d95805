// A small stand-in for the spacenavd daemon, for tests of the 3D mouse through the real libspnav:
// it listens on a Unix socket (the one SPNAV_SOCKET names), accepts one client, answers its
// protocol change and its requests (the event mask, the number of buttons, the client name) as
// protocol version 1, and sends the motion, button and device events a test asks for.
//
// Wire format: every event and every request is eight 32-bit integers. Events start with 0 motion
// (x, y, z, rx, ry, rz, period), 1 press or 2 release (button number), 3 device change; requests
// start with 0x7faa0000 | code, and their answer repeats that word with the status in the last; the
// client's name comes in requests of code 0x1000 without the tag, which are not answered.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class FakeSpacenavd {
public:
    // Listens at `socket_path`; the device has `buttons` buttons.
    FakeSpacenavd(std::string socket_path, int buttons);
    ~FakeSpacenavd();
    FakeSpacenavd(const FakeSpacenavd&) = delete;
    FakeSpacenavd& operator=(const FakeSpacenavd&) = delete;

    bool listening() const { return listen_fd_ >= 0; }
    const std::string& socket_path() const { return path_; }

    // Waits until a client connected and has asked for the number of buttons.
    bool wait_for_client(int timeout_ms);
    // The name the client gave itself.
    std::string client_name();

    // Events are written on the caller's thread: once sent, they wait in the client's socket.
    void send_motion(int x, int y, int z, int rx, int ry, int rz);
    void send_button(int button, bool press);
    void send_device_added();
    // The daemon goes away: the client's connection is closed.
    void close_client();
    // From now on the daemon hangs up on every client as soon as it connects, answering nothing.
    void hang_up_at_once() { hang_up_ = true; }
    // From now on the daemon grants each client its protocol and then hangs up on it; with
    // `motion_first`, a motion event comes between the two.
    void hang_up_after_greeting(bool motion_first)
    {
        motion_before_hang_up_ = motion_first;
        hang_up_after_greeting_ = true;
    }

private:
    void serve();
    void answer(const int (&request)[8]);
    void send_words(const int (&words)[8]);

    std::string path_;
    int buttons_;
    int listen_fd_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<int> client_fd_{-1};
    std::atomic<bool> asked_buttons_{false};
    std::atomic<bool> hang_up_{false};
    std::atomic<bool> hang_up_after_greeting_{false};
    std::atomic<bool> motion_before_hang_up_{false};
    std::mutex mutex_;
    std::string name_;
    std::thread thread_;
};
