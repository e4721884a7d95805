// Designs of the sample models, in millimetres. Each profile lies away from its axis, so each
// solid has a round through-hole; rounds give curved surfaces for the shading, and the drafted
// walls show up in the draft colouring.
#include "tools/sample_models/sample_models.h"

namespace {

// Hub wall from radius 19 to 17 over 28 mm: a draft of about 4 degrees.
SampleModel flanged_bushing()
{
    return {"dolphin-v2-1.STL",
            "flanged bushing",
            {
                {10.0, 0.0, 0.8},
                {32.0, 0.0, 2.0},
                {32.0, 6.0, 2.0},
                {19.0, 6.0, 3.0},
                {17.0, 34.0, 2.0},
                {10.0, 34.0, 1.0},
            },
            8,
            160,
            RevolutionAxis::z,
            {0.0, 0.0, 0.0}};
}

// V-groove walls at 20 degrees either side of the radial direction; the pulley turns about X.
SampleModel v_belt_pulley()
{
    return {"dolphin-v2-2.STL",
            "V-belt pulley",
            {
                {6.0, -12.0, 0.5},
                {13.0, -12.0, 1.0},
                {13.0, -4.0, 2.0},
                {30.0, -4.0, 2.0},
                {30.0, -10.0, 1.0},
                {42.0, -10.0, 1.0},
                {42.0, -5.4, 0.5},
                {34.0, -2.5, 1.0},
                {34.0, 2.5, 1.0},
                {42.0, 5.4, 0.5},
                {42.0, 10.0, 1.0},
                {30.0, 10.0, 1.0},
                {30.0, 4.0, 2.0},
                {13.0, 4.0, 2.0},
                {13.0, 12.0, 1.0},
                {6.0, 12.0, 0.5},
            },
            6,
            120,
            RevolutionAxis::x,
            {0.0, 90.0, 42.0}};
}

// A spool about Y: rounded flanges, a waist with sloped shoulders and a bore widening from
// radius 12 to 13.5 over 40 mm (a draft of about 2 degrees).
SampleModel waisted_spool()
{
    return {"dolphin-v2-3.STL",
            "waisted spool",
            {
                {12.0, 0.0, 1.0},
                {30.0, 0.0, 4.0},
                {30.0, 8.0, 4.0},
                {22.0, 12.0, 3.0},
                {22.0, 28.0, 3.0},
                {28.0, 32.0, 4.0},
                {28.0, 40.0, 4.0},
                {13.5, 40.0, 1.0},
            },
            10,
            144,
            RevolutionAxis::y,
            {90.0, 0.0, 30.0}};
}

} // namespace

SampleModel sample_model(int32_t index)
{
    switch (index) {
    case 1:
        return v_belt_pulley();
    case 2:
        return waisted_spool();
    case 0:
    default:
        return flanged_bushing();
    }
}

std::vector<ProfilePoint> sample_profile(const SampleModel& model)
{
    return rounded_profile(model.corners, model.arc_segments);
}

std::vector<Facet> sample_facets(const SampleModel& model)
{
    return revolve_profile(sample_profile(model), model.segments, model.axis, model.centre);
}
