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

// The range of the zoom scale, in view radii R (the models' largest edge, or the empty scene's
// default radius). A fit shows R across 1 / 1.4 of the window's shorter side, s = 1.4 R / min(W, H).
// - Zooming in stops at R x 1e-6: a coordinate of the models' size moves by at most R x 2^-23 from
//   one float to the next, so a pixel still spans more than eight such steps and every pixel of the
//   picture and of a pick still stands for its own point.
// - Zooming out stops at R x 0.1, where the models still stand about ten pixels across: a view
//   spun out never loses them.
// Within this range the projection's scale 2 / (W s), its determinant 0.8 / (W H s^2 R) and the
// inverse the re-centring unprojects with stay finite normal floats for models from 1e-8 to 1e9
// units on any window up to 10,000 pixels square, and a step never sticks: s stays a normal float,
// so any factor other than 1 moves it.
inline constexpr float kLeastZoomScalePerRadius = 1e-6f;
inline constexpr float kMostZoomScalePerRadius = 0.1f;

// The zoom scale `after` a step from `before` by the wheel, a middle drag, a key or the 3D mouse,
// held within the range above for the view radius. A scale already outside the range (after a fit
// on an extreme window) is never moved away from it: a step towards the range still counts.
float bounded_zoom_scale(float before, float after, float view_radius);
