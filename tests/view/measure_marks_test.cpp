// The measurement marks as the recording draws them: every draw of the measurement group must find
// its vertices in the array its builder made, or the recording leaves it out and the mark is lost.
// The marks are built after each click for the step it reached; Esc takes picks back without
// building them again, so the steps below keep the arrays of the step they came from.
#include "overlays/measure_overlays.h"
#include "render/overlay_draws.h"
#include "view/measure_click.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using S = VertexBufferSlot;

constexpr int32_t kMeasurementOrder = 8;

// Eight distinct picks and a result that give every builder something to draw.
MeasureState running_measurement(int32_t mode, int32_t step)
{
    MeasureState measure;
    measure.measure_mode = mode;
    measure.measure_step = step;
    for (int32_t i = 0; i < kMeasurePickEntries; ++i)
        measure.picks[i] = glm::dvec4(1.0 + i, 2.0 * i, 3.0 - i, 1.0);
    measure.perpendicular_foot[0] = glm::dvec3(0.5, 0.5, 0.5);
    measure.perpendicular_foot[1] = glm::dvec3(4.0, 1.0, -2.0);
    measure.circle_radius = 2.0;
    measure.circle_rotation = glm::dvec2(0.3, -0.2);
    return measure;
}

// The bytes each mark slot holds once its builder ran.
std::map<S, size_t> built_marks(const MeasureState& measure, const MeasureResult& result)
{
    const auto bytes = [](const std::vector<float>& floats) { return floats.size() * sizeof(float); };
    return {{S::measure_point, bytes(build_measure_point(measure, result))},
            {S::measure_line, bytes(build_measure_line(measure, result))},
            {S::measure_surface, bytes(build_measure_surface(measure))},
            {S::measure_circle, bytes(build_measure_circle(measure))},
            {S::measure_select_line, bytes(build_measure_select_line(measure))}};
}

// The steps a click can leave: lines add two, points and planes one.
std::vector<int32_t> reachable_steps(int32_t mode)
{
    if (mode == 3 || mode == 8)
        return {0, 2, 4};
    std::vector<int32_t> steps;
    for (int32_t t = 0; t <= measure_complete_step(mode); ++t)
        steps.push_back(t);
    return steps;
}

TEST(MeasureMarks, EveryDrawnRangeLiesInsideTheMarksBuiltForIt)
{
    MeasureResult result;
    result.foot = glm::dvec3(-1.0, 2.0, 5.0);
    for (int32_t mode = 1; mode <= 9; ++mode) {
        for (const int32_t built_at : reachable_steps(mode)) {
            MeasureState measure = running_measurement(mode, built_at);
            const std::map<S, size_t> built = built_marks(measure, result);
            // Drawn at the step built for, then at every step Esc leaves on the way back.
            for (;;) {
                const std::string what = "mode " + std::to_string(mode) + " built at step " +
                                         std::to_string(built_at) + " drawn at step " +
                                         std::to_string(measure.measure_step);
                for (const OverlayDraw& draw : overlay_draws(DisplaySettings{}, DimensionSettings{}, DraftSettings{},
                                                             measure, SectionSettings{}, OverlayScene{})) {
                    if (draw.order != kMeasurementOrder || draw.count == 0)
                        continue;
                    EXPECT_LE((draw.first + draw.count) * overlay_vertex_stride(draw.slot), built.at(draw.slot))
                        << what << ", slot " << static_cast<int>(draw.slot);
                }
                if (measure.measure_step == 0)
                    break;
                take_back_measure_pick(measure);
            }
        }
    }
}

} // namespace
