// What the display, box, dimension and height commands do to the view's settings, and what each
// change asks to be rebuilt, as a pure function over the settings the ribbon shows. The frame's
// handlers apply the change to the view, rebuild, record every image again and present a frame.
#pragma once

#include "app/command_state.h"

#include <cstdint>

// What a command's change makes stale. The letters of an aid are released and, while the aid is
// shown, built again; the dimensions are built again.
struct DisplayRebuilds {
    bool coordinate_letters = false;
    bool origin_letters = false;
    bool dimensions = false;

    bool operator==(const DisplayRebuilds&) const = default;
};

// Changes the settings as the command does and returns what to rebuild; other ids change nothing.
// - gizmo and origin axes: the aid's flag flips and its letters are rebuilt;
// - wireframe, hidden line, shading, shading with wire: the display mode;
// - a box command with the current box mode switches the boxes and every dimension flag off;
//   with another mode it sets that mode and, while dimensions are enabled, that mode's dimension
//   flag alone, and the dimensions are rebuilt;
// - the dimension switch turns dimensions off with every flag, or on with the flag of the box
//   mode alone, and rebuilds them either way;
// - a dimension flag that is set is cleared; otherwise, while dimensions are enabled, it is set
//   alone and the dimensions are rebuilt;
// - the fixed layout flips; a height direction is set and the dimensions are rebuilt.
DisplayRebuilds apply_display_command(int32_t id, CommandSettings& settings);
