// The view's paint: the first one brings the renderer up, reads the mouse settings, draws the empty
// view and has the main window drawn, loads the models named on the command line (or, while no
// folder was ever remembered, the sample models beside the program), fits the view and draws;
// every later one redraws, after a resize when the window's size changed. Nothing is drawn while
// the window has no area.
#include "render/projection.h"
#include "view/view_host.h"
#include "view/zemri_view.h"

#include <string_view>

namespace {

constexpr std::string_view kMouseMiddleInverse = "MouseMiddleInverse";
constexpr std::string_view kMouseWheelInverse = "MouseWheelInverse";
constexpr std::string_view kLastPath = "LastPath";

// Sample models beside the program, loaded on the first run.
constexpr std::u16string_view kSampleModels[] = {u"/dolphin-v2-1.STL", u"/dolphin-v2-2.STL", u"/dolphin-v2-3.STL"};

} // namespace

void CZemriView::OnSize(int32_t, int32_t)
{
    // The resize itself happens at the next paint, which compares the sizes.
    if (host != nullptr) {
        host->invalidate();
    }
}

void CZemriView::OnPaint(int32_t client_width, int32_t client_height)
{
    // A message box shown while loading runs its own event loop, which may deliver another paint:
    // it waits until this one is done and is asked for again then.
    if (painting) {
        paint_again = true;
        return;
    }
    painting = true;
    paint(client_width, client_height);
    painting = false;
    if (paint_again && host != nullptr) {
        paint_again = false;
        host->invalidate();
    }
}

void CZemriView::paint(int32_t client_width, int32_t client_height)
{
    nav.prev_width = nav.window_width;
    nav.prev_height = nav.window_height;
    nav.window_width = client_width;
    nav.window_height = client_height;
    if (!window_has_area(client_width, client_height)) {
        return; // nothing to draw into; the resize follows when the window has an area again
    }
    if (!vulkan_ready) {
        first_paint();
        return;
    }
    const bool resized = nav.window_width != nav.prev_width || nav.window_height != nav.prev_height;
    if (pending_fit >= 0 || resized) {
        ReSize(pending_fit >= 0 ? pending_fit : 0);
        prepare_update_uniform_buffer();
    }
    ReDraw();
}

void CZemriView::vk_init()
{
    trace(TraceArrow::enter, u"1", u"vk_init", u"Vulkan初期化");
    vk_init2();
    trace(TraceArrow::leave, u"1", u"vk_init", u"Vulkan初期化");
}

void CZemriView::first_paint()
{
    vk_init();
    vk_init_swapchain();
    vk_init_swapchain2();
    vk_init_command_pool();
    vk_init_shader();
    vk_init_descriptor_set_layout();
    vk_init_pipeline_layout();
    vk_init_render_pass();
    vk_init_pipelines();
    vk_init_fix_resources();
    vk_init_uniform_buffer();
    vk_init_uniform_buffer_coordinate();
    vulkan_ready = 1;

    if (host == nullptr) {
        ReSize(1);
        ReDraw();
        all_pipelines_built();
        return;
    }
    middle_drag_inverse = host->profile_int(kMouseMiddleInverse, 0) != 0 ? 1 : 0;
    wheel_inverse = host->profile_int(kMouseWheelInverse, 0) != 0 ? 1 : 0;
    // The main window, the view empty within it, is on the screen before any start-up file holds
    // the thread; the progress windows and messages of the loading appear over it.
    ReSize(1);
    ReDraw();
    host->draw_main_window_now();
    // A fit after the last start-up file that changed nothing since would rebuild the same
    // buffers again: it is done only when no fit followed the last change.
    bool fitted = host->startup_model_paths().empty() ? commands_recorded != 0 : load_startup_models();
    if (host->profile_string(kLastPath).empty()) {
        fitted = !load_sample_models() && fitted;
    }
    if (!fitted) {
        ReSize(1);
    }
    ReDraw();
    // The pipelines no frame has needed yet were compiling meanwhile; one that failed ends the
    // program here, as it would have at the bring-up.
    all_pipelines_built();
}

bool CZemriView::load_startup_models()
{
    bool fitted = false;
    for (const std::u16string& path : host->startup_model_paths()) {
        if (model_set.model_count == 0) {
            model_set.clear();
            clear_for_fit();
            nav.camera = CameraMatrices{};
        }
        host->remember_folder_of(path);
        if (model_set.add_file(path)) {
            host->show_model_information();
        }
        ReSize(1);
        fitted = commands_recorded != 0;
    }
    return fitted;
}

bool CZemriView::load_sample_models()
{
    bool loaded = false;
    const std::u16string folder = host->program_folder();
    for (const std::u16string_view name : kSampleModels) {
        const std::u16string path = folder + std::u16string(name);
        if (!host->file_exists(path)) {
            continue;
        }
        host->remember_folder_of(path);
        if (model_set.add_file(path)) {
            host->show_model_information();
            loaded = true;
        }
    }
    return loaded;
}
