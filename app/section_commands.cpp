// The section commands of the main frame: the three planes (each switches its plane on, or off
// when it is already on), the side of the plane that is kept, and the section position box, whose
// list and text follow the plane. Each command writes the view's section settings, builds the
// reference lines again where the plane moved, has the section lines computed again and presents
// a frame.
#include "app/main_frame.h"
#include "app/ribbon_bar.h"
#include "app/section_position_box.h"
#include "app/view_actions.h"
#include "model/model_set.h"
#include "model/section_cut.h"
#include "view/view_settings.h"

namespace {

constexpr int32_t kPlaneXy = 1;
constexpr int32_t kPlaneYz = 2;
constexpr int32_t kPlaneZx = 3;

} // namespace

void CMainFrame::rebuild_section_reference_lines()
{
    if (view_actions != nullptr)
        view_actions->rebuild_section_reference_lines();
}

void CMainFrame::rebuild_section()
{
    if (view_actions != nullptr)
        view_actions->rebuild_section();
}

void CMainFrame::switch_section_plane(int32_t plane)
{
    if (section_settings == nullptr || model_set == nullptr)
        return;
    SectionSettings& s = *section_settings;
    if (s.section_plane == plane) {
        s.section_plane = 0;
        model_set->section_segment_total = 0;
    } else {
        s.section_plane = plane;
        // A new plane starts in the middle of the models; without models the position and the
        // box stay as they were.
        if (model_set->model_count != 0) {
            s.section_position = model_set->union_box.centre[cut_axis_of_plane(plane)];
            fill_section_combo();
            set_section_combo_text();
        }
    }
    rebuild_section_reference_lines();
    rebuild_section();
}

void CMainFrame::OnSectionXy() { switch_section_plane(kPlaneXy); }
void CMainFrame::OnSectionYz() { switch_section_plane(kPlaneYz); }
void CMainFrame::OnSectionZx() { switch_section_plane(kPlaneZx); }

// The other side of the plane is kept; the lines and the box stay.
void CMainFrame::OnSectionInverse()
{
    if (section_settings == nullptr)
        return;
    section_settings->section_inverse = section_settings->section_inverse == 0 ? 1 : 0;
    rebuild_section();
}

// A position chosen from the list or typed and confirmed moves the plane there, kept inside the
// models' range.
void CMainFrame::OnSectionCombo()
{
    if (section_settings == nullptr || model_set == nullptr)
        return;
    SectionSettings& s = *section_settings;
    if (s.section_plane == 0 || model_set->model_count == 0)
        return;
    const int axis = cut_axis_of_plane(s.section_plane);
    const float typed = parse_position_text(ribbon_bar->section_text().toStdString());
    s.section_position = clamp_position(typed, model_set->union_box.min[axis], model_set->union_box.max[axis]);
    fill_section_combo();
    set_section_combo_text();
    rebuild_section_reference_lines();
    rebuild_section();
}

void CMainFrame::fill_section_combo()
{
    if (section_settings == nullptr || model_set == nullptr || section_settings->section_plane == 0)
        return;
    const int axis = cut_axis_of_plane(section_settings->section_plane);
    const Box3& box = model_set->union_box;
    QStringList items;
    for (const std::string& text : section_position_texts(box.min[axis], box.max[axis], box.size[axis]))
        items.push_back(QString::fromStdString(text));
    ribbon_bar->set_section_positions(items);
}

void CMainFrame::set_section_combo_text()
{
    if (section_settings == nullptr || section_settings->section_plane == 0)
        return;
    ribbon_bar->set_section_text(QString::fromStdString(format_position_value(section_settings->section_position)));
}
