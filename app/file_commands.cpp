// The file commands of the main frame: open a model through the file dialog, load dropped files,
// empty the store, fit the view, and save the selected model in one of three formats.
#include "app/file_dialog_provider.h"
#include "app/last_path.h"
#include "app/main_frame.h"
#include "app/output_list.h"
#include "app/save_command.h"
#include "app/view_actions.h"
#include "model/model_set.h"

#include <ctime>

// Empties the store and forgets what was picked on the models that go: kept, the draft pick's
// outline would mark an unrelated facet of the next model, and the measurement's marks would stand
// over the empty view or the next model.
void CMainFrame::empty_store()
{
    model_set->clear();
    model_set->draft_pick_model = -1;
    model_set->draft_pick_facet = -1;
    if (view_actions != nullptr)
        view_actions->forget_measurement();
}

// While the store is empty the next model starts a new scene: the store is emptied, the renderer
// lets go of the old models' resources and the camera starts from the identity.
void CMainFrame::reset_for_first_model()
{
    if (model_set->model_count != 0)
        return;
    empty_store();
    if (view_actions != nullptr) {
        view_actions->release_model_resources();
        view_actions->reset_camera();
    }
}

// Adds the model and lists it when it loaded; the view is fitted in every case. The store itself
// reports a file it could not load and asks for the repaint that presents a new model.
void CMainFrame::load_model(const std::u16string& path)
{
    if (model_set->add_file(path))
        output_pane->show_model_information();
    if (view_actions != nullptr)
        view_actions->resize(1);
}

void CMainFrame::open_model(const std::u16string& path)
{
    reset_for_first_model();
    remember_folder_of(path);
    load_model(path);
}

void CMainFrame::OnFileOpenStl()
{
    if (model_set == nullptr)
        return;
    FileDialogRequest request;
    request.start_folder = dialog_start_folder();
    request.filter = kStlFilter;
    request.default_suffix = "stl";
    const std::optional<std::u16string> path = file_dialogs().open_file(request);
    if (path)
        open_model(*path);
}

void CMainFrame::OnDropFiles(const std::vector<std::u16string>& paths)
{
    if (model_set == nullptr)
        return;
    for (const std::u16string& path : paths)
        open_model(path);
}

void CMainFrame::OnViewClear()
{
    if (model_set == nullptr)
        return;
    empty_store();
    if (view_actions != nullptr) {
        view_actions->reset_camera();
        view_actions->resize(1);
        view_actions->invalidate();
    }
    // The pane's lines keep the old table until the next model is listed.
    output_pane->model_list->clear();
}

void CMainFrame::OnViewFit()
{
    if (view_actions == nullptr)
        return;
    view_actions->resize(1);
    view_actions->invalidate();
}

// The split button only opens its menu.
void CMainFrame::OnFileSaveStl() {}

void CMainFrame::save_selected(SaveFormat format)
{
    if (model_set == nullptr)
        return;
    save_selected_model(*model_set, format, file_dialogs(), ui_services_, dialog_start_folder(), std::time(nullptr));
}

void CMainFrame::OnFileSaveStlAscii() { save_selected(SaveFormat::stl_ascii); }
void CMainFrame::OnFileSaveStlBinary() { save_selected(SaveFormat::stl_binary); }
void CMainFrame::OnFileSaveIges() { save_selected(SaveFormat::iges); }
