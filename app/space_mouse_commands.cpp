// The main frame's 3D mouse: the device is created and connected with the frame and disconnected
// with it. The daemon's socket is watched on the user-interface thread, so its events arrive as
// calls on that thread like every other input. Key labels and axis signs come from the settings.
// A daemon that goes away leaves its socket readable for ever: the watch ends and the device is
// disconnected, with no reconnection.
#include "app/main_frame.h"
#include "app/profile.h"
#include "app/view_actions.h"
#include "platform/space_mouse.h"

#include <QSocketNotifier>

#include <string>

namespace {

// Keys whose labels the settings may give; the first two default to "Left" and "Right".
constexpr int kLabelledKeys = 32;
// The preference set the program names itself with to the daemon.
constexpr const char* kPreferenceName = "Zemri V2";
const char* const kAxisSignEntries[6] = {"SpaceMouseSignX",  "SpaceMouseSignY",  "SpaceMouseSignZ",
                                         "SpaceMouseSignRX", "SpaceMouseSignRY", "SpaceMouseSignRZ"};

SpaceMouseConfig space_mouse_config()
{
    SpaceMouseConfig config;
    const std::vector<std::string> defaults = config.key_labels;
    config.key_labels.assign(kLabelledKeys, std::string());
    for (int k = 1; k <= kLabelledKeys; ++k) {
        const std::string entry = "SpaceMouseKeyLabel" + std::to_string(k);
        const QString fallback =
            static_cast<size_t>(k) <= defaults.size() ? QString::fromStdString(defaults[k - 1]) : QString();
        config.key_labels[static_cast<size_t>(k - 1)] =
            profile_string(kSettingsSection, entry.c_str(), fallback).toStdString();
    }
    for (size_t i = 0; i < config.axis_signs.size(); ++i) {
        config.axis_signs[i] = profile_int(kSettingsSection, kAxisSignEntries[i], config.axis_signs[i]) < 0 ? -1 : 1;
    }
    return config;
}

} // namespace

bool CMainFrame::init_3d_mouse()
{
    space_mouse_ = make_spnav_device(space_mouse_config());
    SpaceMouseDevice& device = *space_mouse_;
    device.load_preferences(kPreferenceName);
    device.on_device_change = [this] { on_device_change(); };
    sensor = &device.sensor();
    device.on_sensor_input = [this] { on_sensor_input(); };
    keyboard = &device.keyboard();
    device.on_key_up = [this](int32_t key) { on_3d_key_up(key); };
    if (device.connect() && device.fd() >= 0) {
        space_mouse_notifier = new QSocketNotifier(device.fd(), QSocketNotifier::Read, this);
        connect(space_mouse_notifier, &QSocketNotifier::activated, this, [this] { read_3d_mouse(); });
    }
    return true;
}

void CMainFrame::read_3d_mouse()
{
    if (space_mouse_ != nullptr && space_mouse_->process_pending() == SpaceMouseDevice::Pending::closed) {
        stop_watching_3d_mouse();
    }
}

void CMainFrame::stop_watching_3d_mouse()
{
    if (space_mouse_notifier == nullptr) {
        return;
    }
    space_mouse_notifier->setEnabled(false);
    // The notifier may be the sender of the activation being handled.
    space_mouse_notifier->deleteLater();
    space_mouse_notifier = nullptr;
}

bool CMainFrame::uninit_3d_mouse()
{
    if (sensor == nullptr && keyboard == nullptr) {
        return false;
    }
    stop_watching_3d_mouse();
    if (space_mouse_ != nullptr) {
        space_mouse_->disconnect();
    }
    sensor = nullptr;
    keyboard = nullptr;
    space_mouse_.reset();
    return true;
}

void CMainFrame::on_device_change()
{
    if (keyboard == nullptr) {
        return;
    }
    // Key numbers found for an earlier device stay when this one has no key of that label.
    const int32_t keys = keyboard->keys();
    for (int32_t k = 1; k <= keys; ++k) {
        const QString label = QString::fromStdString(keyboard->key_label(k)).toLower();
        if (label == QLatin1String("left")) {
            left_key = k;
        } else if (label == QLatin1String("right")) {
            right_key = k;
        }
    }
}

void CMainFrame::on_sensor_input()
{
    if (view_actions != nullptr) {
        view_actions->apply_3d_mouse_motion(sensor);
    }
}

void CMainFrame::on_3d_key_up(int32_t key)
{
    // Keys are numbered from 1: while no "left" key was found (-1), no key fits the view.
    if (left_key >= 1 && key == left_key && view_actions != nullptr) {
        view_actions->fit_from_3d_mouse();
    }
}
