// A stand-in for the view's actions in the frame tests: it records what the commands ask of the
// view, one word per call, and can fail a resize as a lost device would.
#pragma once

#include "app/view_actions.h"

#include <stdexcept>
#include <string>
#include <vector>

// Records what the commands ask of the view, one word per call.
class RecordingViewActions : public ViewActions {
public:
    void release_model_resources() override { calls.push_back("release"); }
    void reset_camera() override { calls.push_back("camera"); }
    void forget_measurement() override { calls.push_back("forget measurement"); }
    void resize(int32_t fit) override
    {
        if (fail_resize)
            throw std::runtime_error("no device");
        calls.push_back(fit == 1 ? "fit" : "keep");
    }
    void invalidate() override { calls.push_back("invalidate"); }
    void rebuild_for_selection() override { calls.push_back("selection"); }
    void rebuild_section_reference_lines() override { calls.push_back("reference lines"); }
    void rebuild_section() override { calls.push_back("section"); }
    void apply_3d_mouse_motion(const SpaceMouseSensor*) override { calls.push_back("motion"); }
    void fit_from_3d_mouse() override { calls.push_back("fit3d"); }
    CommandSettings settings() override { return view_settings; }
    void apply_display_settings(const CommandSettings& settings, const DisplayRebuilds&) override
    {
        view_settings = settings;
        calls.push_back("display");
    }

    void apply_mode_settings(const CommandSettings& settings, ModeRebuild rebuild) override
    {
        view_settings = settings;
        static const char* const kWords[] = {"none", "rerecord", "resize", "draft and resize", "draft"};
        calls.push_back(kWords[static_cast<int>(rebuild)]);
    }

    std::vector<std::string> calls;
    CommandSettings view_settings;
    bool fail_resize = false;
};
