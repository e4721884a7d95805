// Zooming by the wheel and by a middle drag. The zoom scale s is model units per pixel, so a
// factor below 1 zooms in. By default a wheel turned towards the user (negative delta) and a middle
// drag towards the user (downwards) zoom in.
#pragma once

#include <cstdint>

// The wheel's relative step for a delta (120 per notch) arriving `seconds` after the previous wheel
// message: delta / 370 within 0.2 s, / 1200 within 0.4 s, / 3800 within 0.6 s, / 7200 after that;
// negated when the wheel direction is inverted. Quick turning zooms faster.
float wheel_zoom_step(int32_t delta, float seconds, bool inverse);

// The middle drag's relative step for a motion of dy pixels downwards in a window `height` pixels
// high (> 0): 3 x -dy / height, negated when inverted.
float middle_drag_zoom_step(int32_t dy, int32_t height, bool inverse);

// The zoom scale after a step: s x (1 + step) when that factor exceeds 0.1, else s unchanged (a
// very fast spin or drag is refused rather than turning the view inside out).
float zoomed_scale(float zoom_scale, float step);
