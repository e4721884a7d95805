// What a release of the left button means, and the pure steps of its picks: the branch taken, the
// model under the cursor with the search around it, the facet a draft pick accepts, the marker's
// colour and the angle's text. The view runs the picking passes and reads the pixels; these
// decide from what was read.
#pragma once

#include "view/pick_ids.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

// The branch of a release, tested in this order when the press did not move: draft colouring on,
// a measurement mode on (with Ctrl: nothing), a section shown and Ctrl held (nothing), else the
// model pick. A press that moved ends a drag.
enum class LeftRelease : int32_t {
    end_drag,
    draft_pick,
    measure_click,
    nothing,
    model_pick,
};
LeftRelease left_release_action(bool click, int32_t draft_axis, int32_t measure_mode, int32_t section_plane,
                                bool ctrl_drag);

// The 24 neighbours the model pick reads, in order, after a miss at the release point: for
// distance i = 1, 2, 3 the pixels (x + i, y), (x - i, y), (x, y + i), (x, y - i), (x + i, y + i),
// (x - i, y + i), (x - i, y - i), (x + i, y - i). Not the whole square.
inline constexpr int32_t kModelSearchDistance = 3;
const std::array<PickOffset, 8 * kModelSearchDistance>& model_search_offsets();

// Whether a file-pass pixel names a model: a facet, a box edge or a section segment of a loaded
// model (the box of all models carries model 0). A reference line belongs to no model.
bool names_model(const PickPixel& file_pixel, int32_t model_count);

// The model the file pass shows at (x, y) of a window of width x height, or -1: the release point,
// else the first neighbour in search order that names a model. Positions outside the window are
// not read. read_file_pixel returns the file pass's pixel at a window position.
int32_t find_picked_model(int32_t x, int32_t y, int32_t width, int32_t height, int32_t model_count,
                          const std::function<PickPixel(int32_t, int32_t)>& read_file_pixel);

// A facet a draft pick accepts: its model, its index in the model, and whether it was drawn from
// behind.
struct DraftPickTarget {
    int32_t model;
    int32_t facet;
    bool from_behind;

    bool operator==(const DraftPickTarget&) const = default;
};

// Whether a draft pick may go on to the facet passes: the pixel is a facet or a section segment of
// a loaded model.
bool draft_pick_kind_accepted(const PickPixel& file_pixel, int32_t model_count);

// The facet of the three pixels read at the release point, or none: only a facet or a section
// segment of a loaded model whose facet index lies inside that model. A box edge (its id in the
// facet passes), a reference line or an index the model does not have is a miss.
std::optional<DraftPickTarget> draft_pick_target(const PickPixel& file_pixel, const PickPixel& pass_a,
                                                 const PickPixel& pass_b, int32_t model_count,
                                                 std::span<const int32_t> model_facet_count);

// The colour of the picked facet's outline: black while the angle lies strictly inside the band
// from b1 = (high - low) x 0.15 + low to b2 = high - (high - low) x 0.2 (0.6 to 3.2 for 0 and 4;
// negative angles never), else white; always white outside the shading display mode (2).
glm::vec3 draft_marker_colour(float angle, int32_t display_mode, int32_t low, int32_t high);

// The tool tip's text of a draft angle: two decimals and the degree sign, as "%.2f°" prints it in
// the C locale.
std::u16string draft_angle_text(float angle);
