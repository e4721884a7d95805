// The 3D mouse: a device object with its sensor and its keyboard, in the roles the main frame and
// the view expect of them. The device loads the program's preference set, connects, reports a
// change of device, a motion sample and a key release through its handlers, and disconnects. The
// sensor holds the last motion sample; the keyboard tells how many keys the device has, their
// labels (keys are numbered from 1) and which are held.
//
// Creating a device always succeeds. Without a daemon to talk to it connects to nothing: it has no
// keys, reports no events and gives no message, and the program runs without a 3D mouse.
#pragma once

#include "platform/space_mouse_sample.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the settings say about the 3D mouse: the labels of its keys (entry k - 1 for key k) and the
// signs of its six axes.
struct SpaceMouseConfig {
    std::vector<std::string> key_labels = {"Left", "Right"};
    SpaceMouseAxisSigns axis_signs = kDefaultAxisSigns;
};

class SpaceMouseSensor {
public:
    // The last motion sample; a zero sample before the first.
    const SpaceMouseSample& sample() const { return sample_; }
    void set_sample(const SpaceMouseSample& sample) { sample_ = sample; }

private:
    SpaceMouseSample sample_;
};

class SpaceMouseKeyboard {
public:
    // The number of keys; 0 without a device.
    int32_t keys() const { return static_cast<int32_t>(held_.size()); }
    // The label of key 1..keys(); empty for any other number or a key without a label.
    std::string key_label(int32_t key) const;
    // Whether key `key` is held; false for any number that is not a key.
    bool is_key_down(int32_t key) const;

    // The device's key count (held states start released) and labels.
    void set_keys(int32_t count, std::vector<std::string> labels);
    void set_key_down(int32_t key, bool down);

private:
    std::vector<bool> held_;
    std::vector<std::string> labels_;
};

class SpaceMouseDevice {
public:
    virtual ~SpaceMouseDevice() = default;

    SpaceMouseSensor& sensor() { return sensor_; }
    SpaceMouseKeyboard& keyboard() { return keyboard_; }

    // Handlers of the three events, run from process_pending on its caller's thread.
    std::function<void()> on_device_change;
    std::function<void()> on_sensor_input;
    std::function<void(int32_t key)> on_key_up;

    // Names the program to the daemon once connected (the daemon's per-client settings).
    virtual void load_preferences(const std::string& name) = 0;
    // Connects to the daemon when one runs; true then. Without one, or when it goes away while the
    // device connects, nothing happens and false is returned, which is no failure of the program.
    virtual bool connect() = 0;
    virtual void disconnect() = 0;
    // The socket to watch for readability; -1 while not connected.
    virtual int fd() const = 0;

    enum class Pending { handled, closed };
    // Reads every event that has arrived and runs their handlers; motion samples that arrived
    // together are merged into the last one. closed when the daemon went away: the device is then
    // disconnected, and its socket must no longer be watched.
    virtual Pending process_pending() = 0;

protected:
    SpaceMouseSensor sensor_;
    SpaceMouseKeyboard keyboard_;
};

// The device on libspnav and the spacenavd daemon (whose socket SPNAV_SOCKET may name). One
// connection per process: the library keeps a single one.
std::unique_ptr<SpaceMouseDevice> make_spnav_device(const SpaceMouseConfig& config);
