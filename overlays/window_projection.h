// Where a model-space point lands in a window: the one projection every overlay placed in pixels
// and the measurement snapping use.
#pragma once

#include "view/view_settings.h"

#include <glm/vec3.hpp>

// A window position in pixels (origin at the top-left corner, y down) and the depth 0..1.
struct WindowPoint {
    float x = 0.0f;
    float y = 0.0f;
    float depth = 0.0f;
};

// clip = projection x ((view x model) x model2) x (p, 1); x = (clip.x / clip.w x 0.5 + 0.5) x width,
// y likewise with height, depth = clip.z / clip.w. Single precision throughout.
WindowPoint project_to_window(const CameraMatrices& camera, const glm::vec3& p, float width, float height);
