// The main camera as a resize that fits the view makes it, for the tests of arrays placed through it.
#pragma once

#include "render/projection.h"
#include "view/view_settings.h"

// The camera of a width x height window fitted to models whose box's largest edge is max_size
// (the default view radius without models), turned and moved by view.
inline CameraMatrices fitted_camera(int32_t width, int32_t height, float max_size, const glm::mat4& view)
{
    ResizeInput input;
    input.width = width;
    input.height = height;
    input.fit = true;
    input.has_models = max_size > 0.0f;
    input.models_max_size = max_size;
    input.view = view;
    const ResizeResult r = resize_projection(input);
    CameraMatrices c;
    c.projection = r.projection;
    c.view = r.view;
    c.model = r.model;
    return c;
}
