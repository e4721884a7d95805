/*
 * Keeps the per-model arrays and the shared facet arrays in step. clear empties them without
 * releasing capacity. add_file checks the model limit and duplicate paths, appends one model
 * through read_stl, then derives its statistics and the overall boxes and selects it. generation
 * is raised by each clear and by each load attempt, including one whose read fails.
 */
#include "model/model_set.h"

#include <cfloat>
#include <cstring>

namespace {

constexpr std::u16string_view kModelLimitMessage = u"ファイル数が制限値を超えています。";
constexpr std::u16string_view kAlreadyLoadedMessage = u"すでにロード済みです。";

// The eight model colours: red, green, blue (0 to 255) and a fourth value 1. Model i uses entry i & 7.
constexpr int32_t kModelPalette[8][4] = {
    {88, 144, 216, 1}, {131, 162, 203, 1}, {134, 166, 172, 1}, {188, 167, 184, 1},
    {157, 185, 176, 1}, {186, 177, 203, 1}, {188, 188, 156, 1}, {156, 182, 155, 1},
};

constexpr glm::vec3 kLowest{-FLT_MAX, -FLT_MAX, -FLT_MAX};
constexpr glm::vec3 kHighest{FLT_MAX, FLT_MAX, FLT_MAX};

// min at FLT_MAX and max at -FLT_MAX leave the box holding no point.
Box3 empty_box() { return Box3{kHighest, kLowest, glm::vec3(0.0f), glm::vec3(0.0f), 0.0f}; }

bool box_grew(const Box3& before, const Box3& after)
{
    // Growth on any axis counts: a min x moving from 0 to -1 gives true, and an unchanged box
    // gives false.
    for (int axis = 0; axis < 3; ++axis) {
        if (after.min[axis] < before.min[axis] || after.max[axis] > before.max[axis])
            return true;
    }
    return false;
}

} // namespace

ModelSet::ModelSet()
    : model_count(0), total_facet_count(0), total_box(empty_box()), union_box(empty_box()), selected_model(-1),
      draft_pick_model(-1), draft_pick_facet(-1), model_facet_count{}, model_box_min{}, model_box_max{},
      model_box_centre{}, model_box_size{}, model_in_use{}, model_palette{}, model_file_kind{}, model_area{},
      model_volume{}, model_box_volume{}, draft_marker_low(0), draft_marker_high(4), section_segment_total(0),
      section_segment_count{}, section_pick_quad{}, ui(&null_ui())
{
    // clear() sets every model's box to the empty box and raises generation from 0 to 1.
    clear();
    std::memcpy(model_palette, kModelPalette, sizeof model_palette);
}

ModelSet::~ModelSet() = default;

void ModelSet::clear()
{
    for (int32_t i = 0; i < kMaxModels; ++i) {
        model_path[i].clear();
        model_facet_count[i] = 0;
        model_in_use[i] = 0;
        model_box_min[i] = kHighest;
        model_box_max[i] = kLowest;
        model_box_centre[i] = glm::vec3(0.0f);
        model_box_size[i] = glm::vec3(0.0f);
        model_area[i] = 0.0f;
        model_volume[i] = 0.0f;
        model_box_volume[i] = 0.0f;
    }
    // clear() keeps the capacity, so models of similar size load again without reallocating.
    vertices.clear();
    pick_colour_a.clear();
    pick_colour_b.clear();
    section_pick_colour_a.clear();
    section_pick_colour_b.clear();
    model_count = 0;
    total_facet_count = 0;
    selected_model = -1;
    total_box = empty_box();
    union_box = empty_box();
    ++generation;
}

bool ModelSet::add_file(std::u16string path, bool* grew)
{
    if (path.empty())
        return false;
    if (model_count >= kMaxModels) {
        ui->show_message(kModelLimitMessage);
        return false;
    }
    // Paths are compared as exact strings.
    for (int32_t i = 0; i < model_count; ++i) {
        if (model_path[i] == path) {
            ui->show_message(kAlreadyLoadedMessage);
            return false;
        }
    }
    // The new model takes the next slot. model_count is raised only after a successful read, so a
    // failed read leaves model_count and total_facet_count unchanged.
    const int32_t index = model_count;
    ++generation;
    // Cleared so that compute_model_stats cannot use statistics left over from an earlier read.
    stats_from_read.reset();
    if (!read_stl(index, path))
        return false;

    model_in_use[index] = 1;
    compute_model_stats(index);
    model_path[index] = path;
    selected_model = index;
    model_count = index + 1;
    total_facet_count += model_facet_count[index];
    // Copied before update_boxes so that box_grew can compare the old overall box with the new
    // one.
    const Box3 before = total_box;
    update_boxes();
    if (grew)
        *grew = box_grew(before, total_box);
    ui->request_repaint();
    return true;
}

int64_t ModelSet::first_facet(int32_t model_index) const
{
    int64_t first = 0;
    // Sums the counts of the models before it: with counts 10, 20 and 30, model 2 starts at facet
    // 30.
    for (int32_t i = 0; i < model_index; ++i)
        first += model_facet_count[i];
    return first;
}
