/*
 * Multiplies a model-space point by model2, model, view and projection, then maps the
 * perspective-divided x and y onto the window size and keeps the divided z as depth.
 */
#include "overlays/window_projection.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

WindowPoint project_to_window(const CameraMatrices& camera, const glm::vec3& p, float width, float height)
{
    const glm::mat4 model_view = (camera.view * camera.model) * camera.model2;
    const glm::vec4 clip = camera.projection * (model_view * glm::vec4(p, 1.0f));
    WindowPoint w;
    w.x = (clip.x / clip.w * 0.5f + 0.5f) * width;
    w.y = (clip.y / clip.w * 0.5f + 0.5f) * height;
    w.depth = clip.z / clip.w;
    return w;
}
