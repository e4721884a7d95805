/*
 * Applies one 3D-mouse sample to a view matrix and zoom scale as a pivot turn, a pan of the view's
 * translation and a bounded zoom, each scaled by the per-unit constants below.
 */
#include "view/space_mouse_motion.h"

#include "view/navigation_maths.h"
#include "view/zoom_steps.h"

namespace {

constexpr double kTurnPerUnit = 8e-5;
constexpr double kPanPerUnit = 1e-4;
constexpr double kZoomPerUnit = -2e-7;
constexpr double kLeastFactor = 0.1;

} // namespace

SpaceMouseMove apply_space_mouse_sample(const glm::mat4& view, float zoom_scale, float view_radius,
                                        const SpaceMouseSample& sample)
{
    SpaceMouseMove move;
    move.view = view;
    move.zoom_scale = zoom_scale;
    // A sample is ignored when neither length nor angle is positive, NaN included; moves then
    // stays false and the view is returned unchanged.
    if (!(sample.length > 0.0) && !(sample.angle > 0.0)) {
        return move;
    }
    move.moves = true;

    // Turn; with an angle of 0 it is the identity.
    const double c = sample.angle * kTurnPerUnit;
    const glm::mat3 rotation = rotation_x(c * sample.axis_x) * rotation_y(c * sample.axis_y) *
                               rotation_z(c * sample.axis_z);
    move.view = turn_about_pivot(rotation, view_radius) * view;

    // Pan, with the scale before this sample's zoom.
    const double k = sample.length * kPanPerUnit;
    // The pan uses the incoming zoom_scale, so this sample's own zoom does not change how far it
    // pans.
    const double s = static_cast<double>(zoom_scale);
    move.view[3].x = static_cast<float>(static_cast<double>(move.view[3].x) + k * sample.x * s);
    move.view[3].y = static_cast<float>(static_cast<double>(move.view[3].y) + k * sample.y * s);

    // Zoom.
    const double d = sample.length * kZoomPerUnit * sample.z;
    const float sum = static_cast<float>(d) + 1.0f;
    // The guard tests the single-precision sum, while the applied factor is d + 1 taken in double;
    // e.g. length 1000 and z 5000 give d = -1, a factor of 0, refused.
    if (static_cast<double>(sum) > kLeastFactor) {
        move.zoom_scale = bounded_zoom_scale(zoom_scale, static_cast<float>(d + 1.0) * zoom_scale, view_radius);
    }
    return move;
}
