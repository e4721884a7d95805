/*
 * Decides what a left release does, and which model or facet the picking passes name, using only
 * pixel values the caller reads. The 24 search offsets are built once into a static table.
 * find_picked_model tries the release point first and then walks that table, so nearer rings are
 * read before farther ones. The draft pick first filters the file-pass pixel by kind, and only
 * then decodes the facet passes and checks the result against the model's facet count.
 */
#include "view/left_click.h"

#include "model/c_number_text.h"

namespace {

// Fills the table ring by ring, with next advancing by eight per distance, so exactly 8 x
// kModelSearchDistance entries are written and none stays at its zero value.
std::array<PickOffset, 8 * kModelSearchDistance> make_model_search()
{
    std::array<PickOffset, 8 * kModelSearchDistance> offsets{};
    size_t next = 0;
    for (int32_t i = 1; i <= kModelSearchDistance; ++i) {
        for (const PickOffset o : {PickOffset{i, 0}, PickOffset{-i, 0}, PickOffset{0, i}, PickOffset{0, -i},
                                   PickOffset{i, i}, PickOffset{-i, i}, PickOffset{-i, -i}, PickOffset{i, -i}}) {
            offsets[next++] = o;
        }
    }
    return offsets;
}

// The bounds are half-open: in a window 640 wide, x runs from 0 to 639 and x = 640 already lies
// outside.
bool inside(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return x >= 0 && y >= 0 && x < width && y < height;
}

} // namespace

LeftRelease left_release_action(bool click, int32_t draft_axis, int32_t measure_mode, int32_t section_plane,
                                bool ctrl_drag)
{
    if (!click) {
        return LeftRelease::end_drag;
    }
    if (draft_axis != 0) {
        return LeftRelease::draft_pick;
    }
    if (measure_mode != 0) {
        return ctrl_drag ? LeftRelease::nothing : LeftRelease::measure_click;
    }
    if (section_plane != 0 && ctrl_drag) {
        return LeftRelease::nothing;
    }
    return LeftRelease::model_pick;
}

const std::array<PickOffset, 8 * kModelSearchDistance>& model_search_offsets()
{
    static const std::array<PickOffset, 8 * kModelSearchDistance> offsets = make_model_search();
    return offsets;
}

bool names_model(const PickPixel& file_pixel, int32_t model_count)
{
    return file_pixel.red != pick_reference_line && is_pick_target(file_pixel, model_count);
}

int32_t find_picked_model(int32_t x, int32_t y, int32_t width, int32_t height, int32_t model_count,
                          const std::function<PickPixel(int32_t, int32_t)>& read_file_pixel)
{
    if (inside(x, y, width, height)) {
        const PickPixel at_release = read_file_pixel(x, y);
        if (names_model(at_release, model_count)) {
            return pick_model_index(at_release);
        }
    }
    // Out-of-window offsets are skipped rather than ending the search: for a release at (0, 5),
    // (1, 5) is read first and (-1, 5) is passed over.
    for (const PickOffset& o : model_search_offsets()) {
        const int32_t u = x + o.dx;
        const int32_t v = y + o.dy;
        if (!inside(u, v, width, height)) {
            continue;
        }
        const PickPixel near = read_file_pixel(u, v);
        if (names_model(near, model_count)) {
            return pick_model_index(near);
        }
    }
    return -1;
}

bool draft_pick_kind_accepted(const PickPixel& file_pixel, int32_t model_count)
{
    return (file_pixel.red == pick_facet || file_pixel.red == pick_section_segment) &&
           is_pick_target(file_pixel, model_count);
}

std::optional<DraftPickTarget> draft_pick_target(const PickPixel& file_pixel, const PickPixel& pass_a,
                                                 const PickPixel& pass_b, int32_t model_count,
                                                 std::span<const int32_t> model_facet_count)
{
    if (!draft_pick_kind_accepted(file_pixel, model_count)) {
        return std::nullopt;
    }
    const int32_t model = pick_model_index(file_pixel);
    const int32_t facet = pick_facet_index(pass_a, pass_b);
    // The cast turns a negative model index into a huge one, so it fails the size test. A negative
    // facet, or one at or past the model's count, also gives no target.
    if (static_cast<size_t>(model) >= model_facet_count.size() || facet < 0 ||
        facet >= model_facet_count[static_cast<size_t>(model)]) {
        return std::nullopt;
    }
    return DraftPickTarget{model, facet, pick_seen_from_behind(pass_b)};
}

glm::vec3 draft_marker_colour(float angle, int32_t display_mode, int32_t low, int32_t high)
{
    constexpr int32_t kShading = 2;
    const glm::vec3 black(0.0f);
    const glm::vec3 white(1.0f);
    if (display_mode != kShading) {
        return white;
    }
    // Example with low 1 and high 11: span 10, b1 = 2.5 and b2 = 9.0, so an angle of 5 gives black
    // and 2.5 itself gives white.
    const float span = static_cast<float>(high - low);
    const float b1 = span * 0.15f + static_cast<float>(low);
    const float b2 = static_cast<float>(high) - span * 0.2f;
    return angle >= 0.0f && b1 < angle && angle < b2 ? black : white;
}

std::u16string draft_angle_text(float angle)
{
    char digits[kMaxNumberTextLength];
    // The text is built from the range put_fixed returns, so no terminator is needed, and each
    // char is widened to one char16_t.
    const char* end = put_fixed(digits, angle, 2);
    std::u16string text(static_cast<const char*>(digits), end);
    text += u'\u00B0';
    return text;
}
