/*
 * Moves the measurement step machine on a click or on Esc. Every mode that picks first wraps a
 * complete measurement back to step 0, so the click after the last pick starts a new measurement
 * instead of overwriting the finished one. The picks and the step advances are done by
 * pick_measure_point, pick_measure_line and pick_measure_plane. This code only chooses which of
 * them runs and what follows it; mode 0 or an unknown mode changes nothing.
 */
#include "view/measure_click.h"

#include "view/measure_geometry.h"

#include <algorithm>

namespace {

void restart_when_complete(MeasureState& measure)
{
    if (measure.measure_step == measure_complete_step(measure.measure_mode))
        measure.measure_step = 0;
}

glm::dvec3 xyz(const glm::dvec4& p) { return glm::dvec3(p); }

} // namespace

bool clear_finished_measurement(MeasureState& measure)
{
    if (measure.measure_mode == 0 || measure.measure_step != measure_complete_step(measure.measure_mode))
        return false;
    measure.measure_step = 0;
    return true;
}

void resolve_measure_click(MeasureState& measure, MeasureResult& result, const MeasureScene& scene,
                           glm::vec2 release, std::span<const PickCandidate> candidates)
{
    switch (measure.measure_mode) {
    case 1:
    case 2:
    case 5:
    case 6:
    case 7:
        restart_when_complete(measure);
        pick_measure_point(measure, scene, release, candidates);
        break;
    case 3:
        restart_when_complete(measure);
        // The parallel check runs only when the line pick succeeded and reached step 4, that is,
        // just after the second line; the first line leaves step 2, where nothing is checked.
        if (pick_measure_line(measure, scene, release, candidates) && measure.measure_step == 4)
            check_parallel_lines(measure);
        break;
    case 8:
        restart_when_complete(measure);
        pick_measure_line(measure, scene, release, candidates);
        break;
    case 4:
        restart_when_complete(measure);
        if (measure.measure_step == 0) {
            pick_measure_point(measure, scene, release, candidates);
        } else if (measure.measure_step == 1 && pick_measure_plane(measure, scene, candidates)) {
            result.foot = foot_on_plane(xyz(measure.picks[0]), xyz(measure.picks[1]), xyz(measure.picks[4]));
        }
        break;
    case 9:
        restart_when_complete(measure);
        pick_measure_plane(measure, scene, candidates);
        break;
    default:
        break;
    }
}

bool take_back_measure_pick(MeasureState& measure)
{
    if (measure.measure_mode == 0)
        return false;
    const int32_t pick_size = (measure.measure_mode == 3 || measure.measure_mode == 8) ? 2 : 1;
    if (measure.measure_step != 0)
        measure.measure_step = std::max(0, measure.measure_step - pick_size);
    return true;
}
