// One motion sample of the 3D mouse applied to the main camera as a turn about the pivot, a pan and
// a zoom at once. The constants are per unit of the sample's values: 8e-5 radians of turn per unit
// of angle and of axis component, 1e-4 x s model units of pan per unit of length and of component,
// 2e-7 of relative zoom per unit of length and of Z; pan and zoom grow with the square of the push.
#pragma once

#include "platform/space_mouse_sample.h"

#include <glm/mat4x4.hpp>

struct SpaceMouseMove {
    // Whether the sample moves anything; a sample without length and angle presents no frame.
    bool moves = false;
    glm::mat4 view = glm::mat4(1.0f);
    float zoom_scale = 1.0f;
};

// The camera's view and zoom after the sample. The turn T(P) x Rx(a) x Ry(b) x Rz(g) x T(-P), with
// (a, b, g) = angle x 8e-5 x axis, multiplies the view on the left; the pan adds
// length x 1e-4 x (x, y) x s to the view's translation; the zoom multiplies s by
// 1 - 2e-7 x length x z unless that factor is 0.1 or less, which is refused (the turn and pan of the
// sample still apply), and holds it within the zoom range of the view radius (bounded_zoom_scale).
SpaceMouseMove apply_space_mouse_sample(const glm::mat4& view, float zoom_scale, float view_radius,
                                        const SpaceMouseSample& sample);
