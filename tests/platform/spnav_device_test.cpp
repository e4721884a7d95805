// The 3D-mouse device on the real libspnav, talking to a fake daemon on the socket SPNAV_SOCKET
// names: it connects, names itself, learns the keys, reports motion (merged when several samples
// wait), key releases and device changes, and lets go when the daemon goes away. Without a daemon
// it connects to nothing and says nothing. A daemon that dies while the device talks to it must
// not freeze the program.
#include "platform/space_mouse.h"
#include "tests/support/fake_spacenavd.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

std::string socket_path(const char* name)
{
    return std::string(ZEMRI_TEST_TMP) + "/" + name + "-" + std::to_string(getpid()) + ".sock";
}

// Runs `scenario` in a child process and gives back the text it returned, or nothing when it did
// not finish within `limit`. The child is then killed: a hang fails the test instead of blocking
// the run.
std::optional<std::string> finished_in_child(std::chrono::milliseconds limit,
                                             const std::function<std::string()>& scenario)
{
    int out[2] = {-1, -1};
    if (pipe(out) != 0) {
        return "no pipe";
    }
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        const std::string said = scenario();
        static_cast<void>(write(out[1], said.data(), said.size()));
        _exit(0);
    }
    close(out[1]);
    std::string said;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ended) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{out[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        char chunk[256];
        const ssize_t got = read(out[0], chunk, sizeof chunk);
        if (got <= 0) {
            ended = true;
        } else {
            said.append(chunk, static_cast<size_t>(got));
        }
    }
    if (!ended) {
        kill(child, SIGKILL);
    }
    waitpid(child, nullptr, 0);
    close(out[0]);
    return ended ? std::optional<std::string>(said) : std::nullopt;
}

// Far beyond the library's own waits for an answer (a few tenths of a second each).
constexpr std::chrono::seconds kHangLimit{10};

std::string describe(SpaceMouseDevice::Pending pending, SpaceMouseDevice& device)
{
    return std::string(pending == SpaceMouseDevice::Pending::closed ? "closed" : "handled") + ", " +
           std::to_string(device.keyboard().keys()) + " keys, fd " + std::to_string(device.fd());
}

struct Reports {
    int device_changes = 0;
    std::vector<SpaceMouseSample> samples;
    std::vector<int32_t> keys_up;
};

class SpnavDevice : public testing::Test {
protected:
    void start(const std::string& path, SpaceMouseConfig config = SpaceMouseConfig{})
    {
        setenv("SPNAV_SOCKET", path.c_str(), 1);
        device = make_spnav_device(config);
        device->load_preferences("Zemri V2");
        device->on_device_change = [this] { ++reports.device_changes; };
        device->on_sensor_input = [this] { reports.samples.push_back(device->sensor().sample()); };
        device->on_key_up = [this](int32_t key) { reports.keys_up.push_back(key); };
    }

    void TearDown() override
    {
        device.reset();
        unsetenv("SPNAV_SOCKET");
    }

    // Waits for the socket to become readable, then lets the device read what came.
    SpaceMouseDevice::Pending read_when_ready()
    {
        pollfd ready{device->fd(), POLLIN, 0};
        EXPECT_EQ(poll(&ready, 1, 5000), 1) << "nothing arrived";
        return device->process_pending();
    }

    std::unique_ptr<SpaceMouseDevice> device;
    Reports reports;
};

TEST_F(SpnavDevice, ConnectsNamesItselfAndFindsTheKeys)
{
    FakeSpacenavd daemon(socket_path("keys"), 5);
    ASSERT_TRUE(daemon.listening());
    start(daemon.socket_path());
    ASSERT_TRUE(device->connect());
    EXPECT_TRUE(daemon.wait_for_client(2000));
    EXPECT_GE(device->fd(), 0);
    EXPECT_EQ(device->keyboard().keys(), 5);
    EXPECT_EQ(device->keyboard().key_label(1), "Left");
    EXPECT_EQ(device->keyboard().key_label(2), "Right");
    EXPECT_EQ(reports.device_changes, 1) << "the keys of a device already there are looked at once";
    EXPECT_EQ(daemon.client_name(), "Zemri V2");
}

TEST_F(SpnavDevice, ReportsMergedMotionKeyReleasesAndDeviceChanges)
{
    FakeSpacenavd daemon(socket_path("events"), 2);
    start(daemon.socket_path());
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(daemon.wait_for_client(2000));

    daemon.send_motion(0, 0, 0, 0, 300, 0);
    daemon.send_motion(10, 20, 30, 0, 0, 0);
    daemon.send_button(0, true);
    EXPECT_EQ(read_when_ready(), SpaceMouseDevice::Pending::handled);
    ASSERT_EQ(reports.samples.size(), 1u) << "motion that waited together is one sample: the last";
    EXPECT_EQ(reports.samples[0].x, 10.0);
    EXPECT_EQ(reports.samples[0].y, 20.0);
    EXPECT_EQ(reports.samples[0].z, -30.0) << "the daemon's z points away from the user";
    EXPECT_EQ(reports.samples[0].angle, 0.0);
    EXPECT_TRUE(device->keyboard().is_key_down(1));
    EXPECT_TRUE(reports.keys_up.empty());

    daemon.send_button(0, false);
    EXPECT_EQ(read_when_ready(), SpaceMouseDevice::Pending::handled);
    EXPECT_EQ(reports.keys_up, std::vector<int32_t>{1}) << "keys are numbered from 1";
    EXPECT_FALSE(device->keyboard().is_key_down(1));

    daemon.send_device_added();
    EXPECT_EQ(read_when_ready(), SpaceMouseDevice::Pending::handled);
    EXPECT_EQ(reports.device_changes, 2);
}

TEST_F(SpnavDevice, AKeyPressedRightAfterADeviceChangeIsNotLost)
{
    FakeSpacenavd daemon(socket_path("change-then-key"), 3);
    start(daemon.socket_path());
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(daemon.wait_for_client(2000));
    daemon.send_device_added();
    daemon.send_button(2, true);
    EXPECT_EQ(read_when_ready(), SpaceMouseDevice::Pending::handled);
    EXPECT_EQ(reports.device_changes, 2);
    EXPECT_EQ(device->keyboard().keys(), 3);
    EXPECT_TRUE(device->keyboard().is_key_down(3));
}

TEST_F(SpnavDevice, TheSettingsSignsApply)
{
    FakeSpacenavd daemon(socket_path("signs"), 2);
    SpaceMouseConfig config;
    config.axis_signs = {-1, 1, 1, 1, -1, 1};
    start(daemon.socket_path(), config);
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(daemon.wait_for_client(2000));
    daemon.send_motion(5, 0, 7, 0, 40, 0);
    EXPECT_EQ(read_when_ready(), SpaceMouseDevice::Pending::handled);
    ASSERT_EQ(reports.samples.size(), 1u);
    EXPECT_EQ(reports.samples[0].x, -5.0);
    EXPECT_EQ(reports.samples[0].z, 7.0);
    EXPECT_EQ(reports.samples[0].axis_y, -1.0);
}

TEST_F(SpnavDevice, ADaemonGoingAwayClosesTheConnection)
{
    FakeSpacenavd daemon(socket_path("gone"), 2);
    start(daemon.socket_path());
    ASSERT_TRUE(device->connect());
    ASSERT_TRUE(daemon.wait_for_client(2000));
    daemon.close_client();
    // The socket stays readable at its end for ever: the device must say so and let go.
    EXPECT_EQ(read_when_ready(), SpaceMouseDevice::Pending::closed);
    EXPECT_EQ(device->fd(), -1);
    EXPECT_EQ(device->keyboard().keys(), 0);
    EXPECT_EQ(device->process_pending(), SpaceMouseDevice::Pending::closed);
    EXPECT_TRUE(reports.samples.empty());
}

TEST_F(SpnavDevice, ADaemonHangingUpAsTheProgramConnectsDoesNotEndIt)
{
    FakeSpacenavd daemon(socket_path("hangs-up"), 2);
    daemon.hang_up_at_once();
    start(daemon.socket_path());
    // The library finds no answer and writes its settings into the closed connection (SIGPIPE).
    EXPECT_FALSE(device->connect()) << "a daemon gone while connecting is as none";
    EXPECT_EQ(device->fd(), -1);
    EXPECT_EQ(device->process_pending(), SpaceMouseDevice::Pending::closed);
}

TEST_F(SpnavDevice, ADaemonAnnouncingADeviceChangeAndGoingAwayIsLetGo)
{
    // As when the daemon stops: the device is removed, then the connection closes. The keys of the
    // changed device cannot be asked for any more.
    const auto outcome = finished_in_child(kHangLimit, [this] {
        FakeSpacenavd daemon(socket_path("change-and-go"), 4);
        start(daemon.socket_path());
        if (!device->connect() || !daemon.wait_for_client(2000)) {
            return std::string("no connection");
        }
        daemon.send_device_added();
        daemon.close_client();
        const SpaceMouseDevice::Pending pending = device->process_pending();
        return describe(pending, *device) + ", then " + describe(device->process_pending(), *device);
    });
    ASSERT_TRUE(outcome.has_value()) << "reading the device change hung";
    EXPECT_EQ(*outcome, "closed, 0 keys, fd -1, then closed, 0 keys, fd -1");
}

TEST_F(SpnavDevice, ADaemonDyingAfterTheGreetingLeavesTheProgramWithoutKeys)
{
    // An event waiting before the hang-up hides it from a look at the socket: the daemon seems
    // there until the library's own request finds it gone.
    for (const bool motion_first : {false, true}) {
        SCOPED_TRACE(motion_first ? "a motion before the hang-up" : "nothing before the hang-up");
        const auto outcome = finished_in_child(kHangLimit, [this, motion_first] {
            FakeSpacenavd daemon(socket_path("greets-and-dies"), 4);
            daemon.hang_up_after_greeting(motion_first);
            start(daemon.socket_path());
            const bool connected = device->connect();
            return std::string(connected ? "connected" : "not connected") + ", " +
                   std::to_string(reports.device_changes) + " changes, " +
                   describe(device->process_pending(), *device);
        });
        ASSERT_TRUE(outcome.has_value()) << "connecting hung";
        EXPECT_EQ(*outcome, "not connected, 0 changes, closed, 0 keys, fd -1");
    }
}

TEST_F(SpnavDevice, WithoutADaemonThereIsNoDeviceAndNoEvent)
{
    start(socket_path("nobody"));
    EXPECT_FALSE(device->connect());
    EXPECT_EQ(device->fd(), -1);
    EXPECT_EQ(device->keyboard().keys(), 0);
    EXPECT_FALSE(device->keyboard().is_key_down(1));
    EXPECT_EQ(reports.device_changes, 0);
}

} // namespace
