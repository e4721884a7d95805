// Puts a visual style (205 to 219) into effect on the whole application: its Qt widget style and
// its colour theme.
#pragma once

#include <cstdint>

void apply_visual_style(int32_t look);
