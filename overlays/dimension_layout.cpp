/*
 * Chooses and draws each dimension of the boxes. project_dimension_boxes picks the boxes and
 * lay_out_box projects their eight corners. layout_dimension_box measures the world axes on screen
 * with screen_axes, turns each axis's edge code into two corners and two directions through
 * kRules, and hands them to build_dimension_annotation. In automatic mode the codes come from the
 * screen axes and are written back into the settings, which is the state a frozen layout later
 * reuses.
 */
#include "overlays/dimension_layout.h"

#include <algorithm>
#include <cmath>

namespace {

// A test on the screen y of an axis's unit vector: true when its sign is `sign` (+1 or -1), a
// component of exactly 0 being neither.
struct YTest {
    int32_t axis;
    int32_t sign;
};

// How one axis is laid out under a height direction: its perpendicular axes P and Q, the tests that
// set p and q, and whether bit 0 of p (q) stands for P's (Q's) maximum.
struct AxisRule {
    int32_t axis;
    YTest p_test;
    bool p_set_is_max;
    YTest q_test;
    bool q_set_is_max;
};

constexpr int32_t X = 0, Y = 1, Z = 2;

// Rows by height direction, in layout order. o is always set when |dP|² < |dQ|², P and Q being the
// axes of the two tests.
constexpr AxisRule kRules[3][3] = {
    // height X
    {{Y, {Z, +1}, true, {X, +1}, true}, {Z, {Y, -1}, false, {X, +1}, true}, {X, {Y, -1}, false, {Z, +1}, false}},
    // height Y
    {{Z, {X, +1}, true, {Y, +1}, true}, {X, {Z, -1}, false, {Y, +1}, true}, {Y, {Z, -1}, false, {X, +1}, false}},
    // height Z
    {{X, {Y, +1}, true, {Z, +1}, true}, {Y, {X, -1}, false, {Z, +1}, true}, {Z, {X, -1}, false, {Y, +1}, false}},
};

// height_direction indexes kRules unchecked, so it must be 0 to 2. An axis missing from the row,
// such as one outside 0 to 2, gets the row's first rule.
const AxisRule& rule_of(int32_t height_direction, int32_t axis)
{
    for (const AxisRule& rule : kRules[height_direction]) {
        if (rule.axis == axis) {
            return rule;
        }
    }
    return kRules[height_direction][0];
}

bool test_holds(const YTest& test, const ScreenAxes& axes)
{
    const float y = axes.unit[test.axis].y;
    return test.sign > 0 ? y > 0.0f : y < 0.0f;
}

// Dimension j of axis a of box k.
int32_t dimension_number(int32_t box, int32_t axis) { return 3 * box + axis; }

float largest(const glm::vec3& size) { return std::max(size.x, std::max(size.y, size.z)); }

// Projects the corners of a box and lays out its dimensions.
void lay_out_box(const glm::vec3& min, const glm::vec3& max, const glm::vec3& size, int32_t box,
                 DimensionSettings& settings, const DimensionView& view, DimensionArrays& arrays)
{
    std::array<WindowPoint, 8> corners;
    for (int32_t c = 0; c < 8; ++c) {
        // Example: corner 5 (bits 0 and 2) is (max.x, min.y, max.z).
        const glm::vec3 p((c & 1) ? max.x : min.x, (c & 2) ? max.y : min.y, (c & 4) ? max.z : min.z);
        corners[c] = project_to_window(view.camera, p, view.style.width, view.style.height);
    }
    layout_dimension_box(corners, size, box, settings, view, arrays);
}

} // namespace


ScreenAxes screen_axes(const CameraMatrices& camera, float s, float width, float height)
{
    ScreenAxes axes{};
    // Every axis is measured from the projected world origin, whichever box is being laid out.
    const WindowPoint origin = project_to_window(camera, glm::vec3(0.0f), width, height);
    for (int32_t a = 0; a < 3; ++a) {
        glm::vec3 point(0.0f);
        point[a] = s;
        const WindowPoint end = project_to_window(camera, point, width, height);
        const glm::vec2 v(end.x - origin.x, end.y - origin.y);
        axes.vector[a] = v;
        axes.squared_length[a] = v.x * v.x + v.y * v.y;
        const float length = std::sqrt(axes.squared_length[a]);
        // A zero vector gets a zero unit, so the directions built from it are zero rather than NaN
        // from 0 / 0.
        axes.unit[a] = length == 0.0f ? glm::vec2(0.0f) : v / length;
    }
    return axes;
}

std::array<int32_t, 3> dimension_axis_order(int32_t height_direction)
{
    // The row order of kRules is the layout order, so the axes are read straight off its rows.
    const AxisRule* rows = kRules[height_direction];
    return {rows[0].axis, rows[1].axis, rows[2].axis};
}

int32_t automatic_edge_code(int32_t height_direction, int32_t axis, const ScreenAxes& axes)
{
    const AxisRule& rule = rule_of(height_direction, axis);
    const int32_t p = test_holds(rule.p_test, axes) ? 1 : 0;
    const int32_t q = test_holds(rule.q_test, axes) ? 1 : 0;
    // Example for height Z, axis X (P = Y, Q = Z): Y's unit y of 0.3, Z's of -0.9 and squared
    // lengths 100 and 400 give p = 1, q = 0, o = 1, code 5.
    const int32_t o = axes.squared_length[rule.p_test.axis] < axes.squared_length[rule.q_test.axis] ? 1 : 0;
    return 4 * p + 2 * q + o;
}

DecodedEdge decode_edge_code(int32_t height_direction, int32_t axis, int32_t code)
{
    const AxisRule& rule = rule_of(height_direction, axis);
    const bool p = (code & 4) != 0;
    const bool q = (code & 2) != 0;
    const bool o = (code & 1) != 0;
    // Continuing code 5 for height Z, axis X: p_at_max is true and q_at_max false, so fixed = 2 (y
    // at max), low 2, high 3. q = 0 makes corner_a 2 and corner_b 3 with along +1. o picks Z as
    // the offset axis, and Z at its minimum gives inward_sign +1.
    const bool p_at_max = p == rule.p_set_is_max;
    const bool q_at_max = q == rule.q_set_is_max;
    const int32_t fixed = (p_at_max ? 1 << rule.p_test.axis : 0) | (q_at_max ? 1 << rule.q_test.axis : 0);
    // The first end has the axis at its minimum while q is 0, at its maximum while q is 1.
    const int32_t low = fixed;
    const int32_t high = fixed | (1 << axis);
    DecodedEdge decoded{};
    decoded.corner_a = q ? high : low;
    decoded.corner_b = q ? low : high;
    decoded.along_sign = q ? -1 : +1;
    decoded.offset_axis = o ? rule.q_test.axis : rule.p_test.axis;
    const bool offset_at_max = o ? q_at_max : p_at_max;
    decoded.inward_sign = offset_at_max ? -1 : +1;
    return decoded;
}

void fill_dimension_label_lengths(const ModelSet& models, std::vector<int32_t>& lengths)
{
    const int32_t count = std::max(models.model_count, 0);
    // Three lengths per box for count + 2 boxes, indexed 3 box + axis as dimension_number numbers
    // them. A negative model_count counts as no models.
    lengths.assign(3 * (static_cast<size_t>(count) + 2), 0);
    char text[kDimensionTextCapacity];
    for (int32_t a = 0; a < 3; ++a) {
        lengths[a] = format_dimension_value(models.union_box.size[a], text);
        const int32_t selected = models.selected_model;
        if (selected >= 0 && selected < count) {
            lengths[3 + a] = format_dimension_value(models.model_box_size[selected][a], text);
        }
        for (int32_t i = 0; i < count; ++i) {
            lengths[6 + 3 * i + a] = format_dimension_value(models.model_box_size[i][a], text);
        }
    }
}

void layout_dimension_box(const std::array<WindowPoint, 8>& corners, const glm::vec3& size, int32_t box,
                          DimensionSettings& settings, const DimensionView& view, DimensionArrays& arrays)
{
    const int32_t height_direction = settings.height_direction;
    if (height_direction < 0 || height_direction > 2) {
        return;
    }
    // s is recomputed for each box from its own largest edge, so each box's axes are measured at
    // its own scale.
    const float s = decade_length(largest(size));
    const ScreenAxes axes = screen_axes(view.camera, s, view.style.width, view.style.height);
    for (const int32_t axis : dimension_axis_order(height_direction)) {
        int32_t code = settings.dimension_edge_code[axis];
        // dimension_edge_code holds one code per axis for all boxes. In automatic mode each box
        // overwrites it, so a later frozen layout applies the last box's codes to every box.
        if (settings.dimension_fixed == 0) {
            code = automatic_edge_code(height_direction, axis, axes);
            settings.dimension_edge_code[axis] = code;
        } else if (code < 0 || code > 7) {
            continue;
        }
        const DecodedEdge decoded = decode_edge_code(height_direction, axis, code);
        DimensionEdge edge;
        edge.a = glm::vec2(corners[decoded.corner_a].x, corners[decoded.corner_a].y);
        edge.b = glm::vec2(corners[decoded.corner_b].x, corners[decoded.corner_b].y);
        // The decoded signs flip the screen unit vectors, so a zero unit vector gives a zero
        // direction here.
        edge.inward = static_cast<float>(decoded.inward_sign) * axes.unit[decoded.offset_axis];
        edge.along = static_cast<float>(decoded.along_sign) * axes.unit[axis];
        build_dimension_annotation(edge, size[axis], dimension_number(box, axis), axis, view.style, arrays);
    }
}

void project_dimension_boxes(const ModelSet& models, DimensionSettings& settings, const DimensionView& view,
                             DimensionArrays& arrays)
{
    // Clamping to kMaxModels keeps the per-model box numbers 2 + i below kMaxModels + 2.
    const int32_t count = std::min(models.model_count, kMaxModels);
    // Only the first set switch counts, so all-models dimensions hide the selected and per-model
    // ones.
    if (settings.dimension_all) {
        const Box3& all = models.union_box;
        lay_out_box(all.min, all.max, all.size, 0, settings, view, arrays);
    } else if (settings.dimension_selected) {
        const int32_t selected = models.selected_model;
        if (selected >= 0 && selected < count) {
            lay_out_box(models.model_box_min[selected], models.model_box_max[selected], models.model_box_size[selected],
                        1, settings, view, arrays);
        }
    } else if (settings.dimension_each) {
        for (int32_t i = 0; i < count; ++i) {
            lay_out_box(models.model_box_min[i], models.model_box_max[i], models.model_box_size[i], 2 + i, settings,
                        view, arrays);
        }
    }
}
