/*
 * Turns a measurement click into picks. Each of pick_measure_point, pick_measure_line and
 * pick_measure_plane takes measure_step as its first entry, checks that `picks` has room, then
 * tries its phases in order until one finds a match. Facet phases read facets through
 * facet_of_model, box phases through candidate_box and box_corner, and section phases through
 * section_segment or reference_line. The window-space helpers project 3D points with the scene
 * camera and compare them with the release point. Only store_pick and the step advance write to
 * `measure`, after a phase succeeds, so a failed click leaves the measurement as it was.
 */
#include "view/measure_picks.h"

#include "model/facet_normal.h"
#include "model/model_set.h"
#include "model/section_cut.h"
#include "overlays/window_projection.h"
#include "view/measure_geometry.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {

// Only x and y of the projected window point are used, so the snap tests compare positions in
// window pixels.
glm::vec2 window_position(const MeasureScene& scene, const glm::vec3& p)
{
    const WindowPoint w = project_to_window(scene.camera, p, static_cast<float>(scene.window_width),
                                            static_cast<float>(scene.window_height));
    return {w.x, w.y};
}

bool is_near(const glm::vec2& release, const glm::vec2& position)
{
    // A square test, not a circle. With release (100, 100), position (106, 94) is near because
    // both offsets are 6. Position (107, 100) is not near, because 7 is not less than kSnapPixels.
    return std::fabs(release.x - position.x) < kSnapPixels && std::fabs(release.y - position.y) < kSnapPixels;
}

bool is_model_kind(int32_t kind)
{
    // These kinds carry a model index in candidate.model. A reference line uses that field for its
    // axis instead.
    return kind == pick_facet || kind == pick_box_edge || kind == pick_section_segment;
}

// Room in `picks` for count entries from first on.
bool entries_fit(int32_t first, int32_t count)
{
    // For example, first 2 with count 2 needs entries 2 and 3, so kMeasurePickEntries must be at
    // least 4. A negative first, such as a step below zero, is refused.
    return first >= 0 && first + count <= kMeasurePickEntries;
}

void store_pick(MeasureState& measure, int32_t entry, const glm::dvec3& p, int32_t kind)
{
    // Points are stored homogeneous with w = 1. The plane pick's normal is stored the same way.
    measure.picks[entry] = glm::dvec4(p, 1.0);
    measure.pick_kind[entry] = kind;
}

// The candidate's section segment at the section position; false when its facet yields none.
bool section_segment(const MeasureScene& scene, const PickCandidate& candidate, glm::vec3& a, glm::vec3& b)
{
    const ModelSet& models = scene.models;
    // Plane 1 (XY) cuts along z, plane 2 (YZ) along x and plane 3 (ZX) along y. Plane 0 or any
    // other value yields no segment.
    switch (scene.section_plane) {
    case 1:
        return models.section_facet_z(candidate.model, candidate.facet, scene.section_position, a, b);
    case 2:
        return models.section_facet_x(candidate.model, candidate.facet, scene.section_position, a, b);
    case 3:
        return models.section_facet_y(candidate.model, candidate.facet, scene.section_position, a, b);
    default:
        return false;
    }
}

// The box a candidate's snapping uses: the box of all models in bounding mode 1, else the box of
// the model the candidate names (a reference line names no model).
bool candidate_box(const MeasureScene& scene, const PickCandidate& candidate, glm::vec3& centre, glm::vec3& size)
{
    const ModelSet& models = scene.models;
    // In bounding mode 1 every candidate, whatever its kind or model, snaps to the union box.
    if (scene.bounding_mode == 1) {
        centre = models.union_box.centre;
        size = models.union_box.size;
        return true;
    }
    // Reference lines and out-of-range model indices give no box, so the caller skips them.
    if (!is_model_kind(candidate.kind) || candidate.model < 0 || candidate.model >= models.model_count)
        return false;
    centre = models.model_box_centre[static_cast<size_t>(candidate.model)];
    size = models.model_box_size[static_cast<size_t>(candidate.model)];
    return true;
}

// Point phase 1: the point a section-segment candidate gives; false when it gives none.
bool section_point(const MeasureScene& scene, glm::vec2 release, const PickCandidate& candidate, glm::dvec3& point,
                   int32_t& kind)
{
    glm::vec3 a;
    glm::vec3 b;
    if (!section_segment(scene, candidate, a, b))
        return false;
    const glm::vec2 sa = window_position(scene, a);
    const glm::vec2 sb = window_position(scene, b);
    // The exact ends are tried first. A click near an end snaps to the end itself, with the
    // segment's kind, rather than to an interpolated point.
    if (is_near(release, sa)) {
        point = glm::dvec3(a);
        kind = pick_section_segment;
        return true;
    }
    if (is_near(release, sb)) {
        point = glm::dvec3(b);
        kind = pick_section_segment;
        return true;
    }
    // The point under the release point along the segment's longer window axis; t is not limited
    // to the segment. Ends on one window point leave no axis to measure along.
    const glm::vec2 span = sb - sa;
    float t = 0.0f;
    // The window axis with the larger span is used; equal magnitudes take y. Example: sa (10, 20),
    // sb (110, 40) gives span (100, 20), so x is used, and release x 60 gives t 0.5, the midpoint
    // of a-b.
    if (std::fabs(span.x) > std::fabs(span.y))
        t = (release.x - sa.x) / span.x;
    else if (span.y != 0.0f)
        t = (release.y - sa.y) / span.y;
    else
        return false;
    // The interpolation runs in double between the single-precision ends. A t outside 0 to 1
    // extends the segment beyond its ends.
    point = glm::dvec3(a) + static_cast<double>(t) * (glm::dvec3(b) - glm::dvec3(a));
    kind = pick_section_point;
    return true;
}

bool point_on_section(const MeasureScene& scene, glm::vec2 release, std::span<const PickCandidate> candidates,
                      glm::dvec3& point, int32_t& kind)
{
    bool found = false;
    for (const PickCandidate& candidate : candidates) {
        // The loop does not stop at a match. Each later match overwrites point and kind, so the
        // last section candidate that yields a point decides.
        if (candidate.kind == pick_section_segment && section_point(scene, release, candidate, point, kind))
            found = true;
    }
    return found;
}

bool point_on_facet_vertex(const MeasureScene& scene, glm::vec2 release, std::span<const PickCandidate> candidates,
                           glm::dvec3& point)
{
    bool found = false;
    for (const PickCandidate& candidate : candidates) {
        glm::vec3 v[3];
        glm::vec3 normal;
        if (candidate.kind != pick_facet || !facet_of_model(scene.models, candidate.model, candidate.facet, v, normal))
            continue;
        // Vertices are tried V0, V1, V2. The break only ends this facet's loop, so a later facet
        // with a near vertex overwrites the point.
        for (const glm::vec3& vertex : v) {
            if (is_near(release, window_position(scene, vertex))) {
                point = glm::dvec3(vertex);
                found = true;
                break;
            }
        }
    }
    return found;
}

bool point_on_box_corner(const MeasureScene& scene, glm::vec2 release, std::span<const PickCandidate> candidates,
                         glm::dvec3& point)
{
    int32_t box_candidates = 0;
    for (const PickCandidate& candidate : candidates)
        box_candidates += candidate.kind == pick_box_edge ? 1 : 0;
    // With fewer than two box-edge candidates no corner snaps, however near one lies.
    if (box_candidates < 2)
        return false;
    bool found = false;
    for (const PickCandidate& candidate : candidates) {
        glm::vec3 centre;
        glm::vec3 size;
        // Every candidate passes through candidate_box, not only box edges. In bounding mode 1 the
        // same union box is therefore tested once per candidate.
        if (!candidate_box(scene, candidate, centre, size))
            continue;
        // Corner bits follow box_corner. Each near corner overwrites the point, so the last one in
        // corner and candidate order wins.
        for (int32_t corner = 0; corner < 8; ++corner) {
            const glm::vec3 p = box_corner(centre, size, corner);
            if (is_near(release, window_position(scene, p))) {
                point = glm::dvec3(p);
                found = true;
            }
        }
    }
    return found;
}

// Line phase 1: a section segment, else a reference line lying in the section plane.
bool line_on_section(const MeasureScene& scene, std::span<const PickCandidate> candidates, glm::vec3& start,
                     glm::vec3& end, int32_t& kind)
{
    // The release point plays no part here: the first section-segment candidate gives its whole
    // segment.
    for (const PickCandidate& candidate : candidates) {
        if (candidate.kind == pick_section_segment && section_segment(scene, candidate, start, end)) {
            kind = pick_section_segment;
            return true;
        }
    }
    const Box3& box = scene.models.union_box;
    for (const PickCandidate& candidate : candidates) {
        // For a reference-line candidate, candidate.model is the axis passed to reference_line.
        // The line spans the union box along that axis.
        if (candidate.kind == pick_reference_line && reference_line(scene.section_plane, candidate.model,
                                                                     scene.section_position, box.min, box.max,
                                                                     box.max_size, start, end)) {
            kind = pick_reference_line;
            return true;
        }
    }
    return false;
}

// Whether the release point lies on the window segment s0-s1: the detour through it is shorter
// than a pixel. Lengths in single precision, the sum and the test in double.
bool on_edge(glm::vec2 release, glm::vec2 s0, glm::vec2 s1)
{
    // The points that pass this test form an ellipse with foci s0 and s1. For s0 (0, 0) and s1
    // (10, 0), release (5, 0.5) gives 5.025 + 5.025 - 10 = 0.05 and is on the edge, while (5, 3)
    // gives 1.66 and is not. The band is about 2.3 pixels wide at the middle of that edge and
    // widens on longer edges. If s0 equals s1, the release point must lie within half a pixel of
    // it.
    const double detour = static_cast<double>(glm::length(release - s0)) + static_cast<double>(glm::length(release - s1))
                          - static_cast<double>(glm::length(s0 - s1));
    return detour < 1.0;
}

bool line_on_facet_edge(const MeasureScene& scene, glm::vec2 release, std::span<const PickCandidate> candidates,
                        glm::vec3& start, glm::vec3& end)
{
    for (const PickCandidate& candidate : candidates) {
        glm::vec3 v[3];
        glm::vec3 normal;
        if (candidate.kind != pick_facet || !facet_of_model(scene.models, candidate.model, candidate.facet, v, normal))
            continue;
        const glm::vec2 s[3] = {window_position(scene, v[0]), window_position(scene, v[1]),
                                window_position(scene, v[2])};
        for (int32_t i = 0; i < 3; ++i) {
            // j wraps 2 back to 0, giving edges V0-V1, V1-V2 and V2-V0. Unlike the point phases,
            // the first edge matched returns at once.
            const int32_t j = (i + 1) % 3;
            if (on_edge(release, s[i], s[j])) {
                start = v[i];
                end = v[j];
                return true;
            }
        }
    }
    return false;
}

bool line_on_box_edge(const MeasureScene& scene, std::span<const PickCandidate> candidates, glm::vec3& start,
                      glm::vec3& end)
{
    for (const PickCandidate& candidate : candidates) {
        // For box-edge candidates, the facet field holds the edge id. The range check keeps the
        // index inside kBoxEdgeCorners.
        if (candidate.kind != pick_box_edge || candidate.facet < 0 || candidate.facet >= kBoxEdgeCount)
            continue;
        glm::vec3 centre;
        glm::vec3 size;
        if (!candidate_box(scene, candidate, centre, size))
            continue;
        // Example: edge 0 joins corners 0 and 1, which differ only in bit 0, so the edge runs
        // along x at minimum y and minimum z. Edge 4 joins corners 0 and 2 and runs along y.
        const CornerPair corners = kBoxEdgeCorners[candidate.facet];
        start = box_corner(centre, size, corners.start);
        end = box_corner(centre, size, corners.end);
        return true;
    }
    return false;
}

} // namespace

bool facet_of_model(const ModelSet& models, int32_t model, int32_t facet, glm::vec3 (&vertices)[3],
                    glm::vec3& stored_normal)
{
    // A model index outside model_count, or a facet index outside that model's facet count, yields
    // no facet.
    if (model < 0 || model >= models.model_count || facet < 0 || facet >= models.model_facet_count[static_cast<size_t>(model)])
        return false;
    // Facets of all models lie in one float array, offset by first_facet(model). Each vertex takes
    // six floats: positions start at 0, 6 and 12, and the normal read at 3 to 5 is the one stored
    // with V0.
    const size_t base = static_cast<size_t>(models.first_facet(model) + facet) * kFloatsPerFacet;
    // Guards against an array shorter than the counts imply.
    if (base + kFloatsPerFacet > models.vertices.size())
        return false;
    const float* f = models.vertices.data() + base;
    vertices[0] = {f[0], f[1], f[2]};
    vertices[1] = {f[6], f[7], f[8]};
    vertices[2] = {f[12], f[13], f[14]};
    stored_normal = {f[3], f[4], f[5]};
    return true;
}

glm::vec3 box_corner(const glm::vec3& centre, const glm::vec3& size, int32_t corner)
{
    // Example: centre (0, 0, 0), size (2, 4, 6) and corner 5 (bits 0 and 2 set) give (1, -2, 3).
    const glm::vec3 half = size / 2.0f;
    return {(corner & 1) ? centre.x + half.x : centre.x - half.x, (corner & 2) ? centre.y + half.y : centre.y - half.y,
            (corner & 4) ? centre.z + half.z : centre.z - half.z};
}

bool reference_line(int32_t section_plane, int32_t axis, float position, const glm::vec3& union_min,
                    const glm::vec3& union_max, float union_max_size, glm::vec3& start, glm::vec3& end)
{
    const int cut_axis = cut_axis_of_plane(section_plane);
    // An axis equal to the cut axis is perpendicular to the plane, so it has no line in it.
    if (cut_axis < 0 || axis < 0 || axis >= kReferenceAxisCount || axis == cut_axis)
        return false;
    // Example: union_max_size 20 gives margin 1, so along an axis whose union range is -5 to 5 the
    // line runs from -6 to 6.
    const float margin = 0.05f * union_max_size;
    // The coordinate on the third axis, which is neither the cut axis nor the line's axis, stays
    // 0.
    start = glm::vec3(0.0f);
    end = glm::vec3(0.0f);
    start[cut_axis] = position;
    end[cut_axis] = position;
    start[axis] = union_min[axis] - margin;
    end[axis] = union_max[axis] + margin;
    return true;
}

bool pick_measure_point(MeasureState& measure, const MeasureScene& scene, glm::vec2 release,
                        std::span<const PickCandidate> candidates)
{
    // A point fills exactly one entry: entry measure_step.
    const int32_t entry = measure.measure_step;
    if (!entries_fit(entry, 1))
        return false;
    glm::dvec3 point;
    int32_t kind = pick_facet;
    bool found = scene.section_plane != 0 && point_on_section(scene, release, candidates, point, kind);
    if (!found) {
        // Facet and box phases do not write kind, so it is set before each one. The recorded kind
        // then names the phase that succeeded.
        kind = pick_facet;
        found = point_on_facet_vertex(scene, release, candidates, point);
    }
    if (!found) {
        kind = pick_box_edge;
        found = point_on_box_corner(scene, release, candidates, point);
    }
    if (!found)
        return false;
    store_pick(measure, entry, point, kind);
    // The step advances only after the pick is stored. Every failed path above returns before
    // touching `measure`.
    measure.measure_step = entry + 1;
    return true;
}

bool pick_measure_line(MeasureState& measure, const MeasureScene& scene, glm::vec2 release,
                       std::span<const PickCandidate> candidates)
{
    const int32_t entry = measure.measure_step;
    // A line fills two consecutive entries, start then end, both stored with the same kind.
    if (!entries_fit(entry, 2))
        return false;
    glm::vec3 start;
    glm::vec3 end;
    int32_t kind = pick_facet;
    bool found = scene.section_plane != 0 && line_on_section(scene, candidates, start, end, kind);
    if (!found) {
        kind = pick_facet;
        found = line_on_facet_edge(scene, release, candidates, start, end);
    }
    if (!found) {
        kind = pick_box_edge;
        found = line_on_box_edge(scene, candidates, start, end);
    }
    if (!found)
        return false;
    store_pick(measure, entry, glm::dvec3(start), kind);
    store_pick(measure, entry + 1, glm::dvec3(end), kind);
    measure.measure_step = entry + 2;
    // Step 4 is reached only when this line filled entries 2 and 3, which happens once the second
    // line is in.
    if (measure.measure_step == 4)
        order_line_endpoints(measure);
    return true;
}

bool pick_measure_plane(MeasureState& measure, const MeasureScene& scene, std::span<const PickCandidate> candidates)
{
    // In mode 4 the plane follows the point in entry 0 and fills 1 to 4. In mode 9, step 0 fills 0
    // to 3 and step 1 fills 4 to 7, so the normals land in entries 3 and 7, where the angle
    // computation reads them.
    int32_t first = 0;
    if (measure.measure_mode == 4)
        first = 1;
    else if (measure.measure_mode == 9)
        first = 4 * measure.measure_step;
    else
        return false;
    if (!entries_fit(first, 4))
        return false;
    for (const PickCandidate& candidate : candidates) {
        glm::vec3 v[3];
        glm::vec3 stored_normal;
        if (candidate.kind != pick_facet || !facet_of_model(scene.models, candidate.model, candidate.facet, v, stored_normal))
            continue;
        // The stored normal may be zero, scaled or flipped: the plane's normal comes from the vertices.
        glm::dvec3 normal;
        // Facets whose vertices give no unit normal, such as those with no area, are skipped, and
        // the next candidate is tried.
        if (!facet_unit_normal(glm::dvec3(v[0]), glm::dvec3(v[1]), glm::dvec3(v[2]), normal))
            continue;
        for (int32_t i = 0; i < 3; ++i)
            store_pick(measure, first + i, glm::dvec3(v[i]), pick_facet);
        store_pick(measure, first + 3, normal, pick_facet);
        // The step rises by one per plane, although four entries are written.
        measure.measure_step += 1;
        return true;
    }
    return false;
}
