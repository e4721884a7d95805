// What the measure, draft, back-face and mouse-direction commands do to the view's settings, and
// what each then asks of the view and the frame, as a pure function over the settings the ribbon
// shows. A measurement and the draft colouring exclude each other: starting a measurement mode
// switches the colouring off, and switching a draft axis on or off ends a running measurement.
#pragma once

#include "app/command_state.h"

#include <cstdint>

// What the view does after the settings are written.
enum class ModeRebuild : int32_t {
    none,             // the mouse directions: read at the next drag or wheel turn
    rerecord,         // the back-face mode: every image recorded again, one frame
    resize,           // a measure mode: the rebuild of a resize keeping the zoom, one frame
    draft_and_resize, // a draft axis: the draft pick forgotten, the colours computed again, then as resize
    draft,            // the draft direction: the draft pick forgotten, the colours computed again, one frame
};

// The output pane's tab a command brings to the front.
enum class OutputTab : int32_t {
    unchanged = -1,
    model_information = 0,
    measurement_results = 1,
};

// The mouse-direction value a command stores in the profile's "Settings" section at once.
enum class StoredMouseSetting : int32_t {
    none,
    middle_drag, // "MouseMiddleInverse" = middle_drag_inverse
    wheel,       // "MouseWheelInverse" = wheel_inverse
};

struct ModeEffects {
    ModeRebuild rebuild = ModeRebuild::none;
    OutputTab tab = OutputTab::unchanged;
    StoredMouseSetting stored = StoredMouseSetting::none;

    bool operator==(const ModeEffects&) const = default;
};

// Changes the settings as the command does and returns what follows; other ids change nothing.
// - measure n: the running mode n ends (mode 0, step 0, tab 0); any other starts mode n with no
//   picks, switches the draft colouring off and brings tab 1 to the front;
// - draft axis n: the axis is set, or switched off when it was n; a running measurement ends with
//   tab 0 brought to the front;
// - draft direction: flips; a running measurement goes on;
// - back face v, middle drag v, wheel v: the value is set.
ModeEffects apply_mode_command(int32_t id, CommandSettings& settings);
