// The view: the one object that holds the model store, every display, navigation and measurement
// setting, the CPU copies of the uniform blocks, the vertex-buffer table, the bitmap fonts and
// every Vulkan object of the renderer. The renderer's functions are members; they live in render/.
// Plain C++: the Qt view window drives it and hands it its X11 window.
#pragma once

#include "model/model_set.h"
#include "platform/ui_services.h"
#include "render/fonts/bitmap_font.h"
#include "render/renderer_state.h"
#include "render/trace_text.h"
#include "shaders/shader_interface.h"
#include "view/pick_ids.h"
#include "view/texel_extraction.h"
#include "view/view_settings.h"

#include <vulkan/vulkan.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct xcb_connection_t;
struct PipelineRecipe;
struct ComputeChunk;
enum class PickPass : int32_t;
class SpaceMouseSensor;

// Ends the process on the fatal path and on Esc; tests put their own in place.
using ProcessExit = void (*)(int code);

class CZemriView {
public:
    CZemriView();
    ~CZemriView();
    CZemriView(const CZemriView&) = delete;
    CZemriView& operator=(const CZemriView&) = delete;

    // ---- bring-up (render/bring_up.cpp) ----
    void vk_init2();
    void check_layers();
    void vk_init_swapchain();
    void create_surface();
    void create_device();
    void vk_init_command_pool();
    static VKAPI_ATTR VkBool32 VKAPI_CALL debug_messenger_callback(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                                                   VkDebugUtilsMessageTypeFlagsEXT types,
                                                                   const VkDebugUtilsMessengerCallbackDataEXT* data,
                                                                   void* user_data);
    static const char* vk_object_type_name(VkObjectType type);

    // ---- swapchain, depth and select images (render/swapchain.cpp) ----
    void vk_init_swapchain2();
    void prepare_swapchain();
    void prepare_depth();
    void prepare_select_image();
    // Creates one window-sized image with its memory and view into target.
    void create_offscreen_image(OffscreenImage& target, VkImageUsageFlags usage, VkImageAspectFlags aspect);
    // Makes the per-image array hold count slots; new slots get uniform buffers once those exist.
    void resize_image_slots(uint32_t count);

    // ---- shader modules (render/shader_modules.cpp) ----
    VkShaderModule init_shader_module(const uint32_t* code, size_t size);
    void vk_init_shader();
    void init_vs();
    void init_fs();
    void init_compute_shader();
    // Creates the modules of the slots first to end - 1.
    void init_shader_range(int first, int end);

    // ---- render passes (render/render_pass.cpp) ----
    void vk_init_render_pass();

    // ---- descriptors and framebuffers (render/descriptors.cpp) ----
    void vk_init_descriptor_set_layout();
    void vk_init_pipeline_layout();
    void vk_prepare_descriptor_pool();
    void vk_prepare_descriptor_set();
    void prepare_framebuffers();
    void prepare_framebuffers_select_mode();
    void create_storage_placeholder();
    // One set of the one layout from pool; null after the fatal path.
    VkDescriptorSet allocate_descriptor_set(VkDescriptorPool pool);
    // Points the storage bindings 5 to 8 of set at facet_count facets from first_facet; at the
    // placeholder for no facets.
    void write_storage_bindings(VkDescriptorSet set, int64_t first_facet, int64_t facet_count);
    // A pool for set_count sets of the one layout; null after the fatal path.
    VkDescriptorPool create_descriptor_pool(uint32_t set_count);
    // A set from pool that binds what image_set binds, with the storage bindings at the chunk.
    VkDescriptorSet copy_descriptor_set_for_chunk(VkDescriptorPool pool, VkDescriptorSet image_set,
                                                  const ComputeChunk& chunk);
    bool create_framebuffer(VkRenderPass pass, VkImageView colour, VkFramebuffer& framebuffer);

    // ---- pipelines (render/pipelines.cpp) ----
    void vk_init_pipelines();
    // Waits for a pipeline the bring-up is still compiling (or for all of them); a failed build
    // takes the fatal path and gives false.
    bool pipeline_built(const VkPipeline& pipeline);
    bool all_pipelines_built();
    void create_pipeline_3D_A_in3pos_in3normal(int polygon_mode, int cull_mode, int depth_bias, int blend,
                                               VkPipelineCache* cache, VkPipeline* pipeline);
    void create_pipeline_3D_B_in3pos_in3normal(int polygon_mode, int cull_mode, int depth_bias, int blend,
                                               int depth_write, VkPipelineCache* cache, VkPipeline* pipeline);
    void create_pipeline_3D_C_in3pos_in3normal_in3col(int cull_mode, VkPipelineCache* cache, VkPipeline* pipeline);
    void create_pipeline_3D_D_in3pos_in3col(int depth_test, VkPipelineCache* cache, VkPipeline* pipeline);
    void create_pipeline_3D_E_in3pos_in3col(VkPipelineCache* cache, VkPipeline* pipeline);
    void create_pipeline_3D_F_in3pos(int depth_test, VkPipelineCache* cache, VkPipeline* pipeline);
    void create_pipeline_3D_G_in3pos_in3normal_in3col(int cull_mode, VkPipelineCache* cache, VkPipeline* pipeline);
    void create_pipeline_3D_H_in3pos_in3normal_in4col(int cull_mode, VkPipelineCache* cache, VkPipeline* pipeline);
    void create_pipeline_3D_I_in3pos_in3col(int depth_test, VkPipelineCache* cache, VkPipeline* pipeline);
    void create_pipeline_3D_J_in3pos(VkPipelineCache* cache, VkPipeline* pipeline);
    void create_pipeline_3D_K_in3pos(VkPipelineCache* cache, VkPipeline* pipeline);
    void create_pipeline_2D_in2pos_in3col(VkPipelineCache* cache, VkPipeline* pipeline);
    void create_pipeline_2D_B_in2pos(VkPipelineCache* cache, VkPipeline* pipeline);
    void create_pipeline_2D_C_in2pos(VkPipelineCache* cache, VkPipeline* pipeline);
    void create_pipeline_TEXT_times14_in2pos_in2uv_in3col(VkPipelineCache* cache, VkPipeline* pipeline);
    void create_pipeline_TEXT_times20_in2pos_in2uv_in3col(VkPipelineCache* cache, VkPipeline* pipeline);
    void create_pipeline_TEXT_arial15_in2pos_in2uv_in3col(VkPipelineCache* cache, VkPipeline* pipeline);
    void create_pipeline_compute_draft();
    void create_pipeline_compute_draft_inv();
    void create_pipeline_compute_section();
    void create_graphics_pipeline(const PipelineRecipe& recipe, VkPipelineCache* cache, VkPipeline* pipeline);
    void create_compute_pipeline(int module, VkPipeline* pipeline);
    // Pushes the whole block for both stages of the push-constant range.
    void push_constants(VkCommandBuffer cmd, const PushConstants& values) const;

    // ---- uniform buffers (render/uniform_buffers.cpp) ----
    void vk_init_uniform_buffer();
    void vk_init_uniform_buffer_coordinate();
    void prepare_update_uniform_buffer();
    // Writes the main block `ubo` into every image's uniform buffer; no frame may be reading them.
    void write_main_uniform_blocks();
    void create_uniform_buffer(VkBuffer& buffer, VkDeviceMemory& memory, const void* data, size_t size);
    // Waits until no submitted frame can still read the uniform or command buffers. A lost
    // device takes the fatal path; false then.
    bool wait_for_frames();
    // Waits for a fence for as long as its work takes; a device that is lost (or whose wait fails
    // otherwise) takes the fatal path, and false is returned.
    bool wait_for_fence(VkFence fence);
    // The fatal path for a device that stopped working (render/frame.cpp).
    void end_on_lost_device();

    // ---- vertex-buffer upload (render/vertex_upload.cpp) ----
    void prepare_vertex_buffer_upload_float(const float* data, VkDeviceSize byte_count, uint8_t upload,
                                            VkBufferUsageFlags usage, GpuBuffer& slot);
    // Creates a buffer with its own memory of the wanted kind, bound at offset 0; takes the fatal
    // path and returns false when either cannot be made.
    bool create_buffer_with_memory(VkDeviceSize size, VkBufferUsageFlags usage, VkMemoryPropertyFlags wanted,
                                   VkBuffer& buffer, VkDeviceMemory& memory);
    void copy_buffer_now(VkBuffer source, VkBuffer destination, VkDeviceSize byte_count);
    // A one-shot command buffer from the view's pool, begun for one submission; false when it
    // cannot be allocated.
    bool begin_one_time_commands(VkCommandBuffer& cmd);
    // Records commands into a one-shot buffer, submits them alone and waits for them. The buffer
    // and the fence are the caller's places in the renderer state, so that the fatal path releases
    // them while the work runs; both are null again afterwards. False when the work failed: the
    // fatal path has run.
    bool run_one_time_commands(VkCommandBuffer& cmd, VkFence& fence, const std::function<void(VkCommandBuffer)>& record);
    // A traced step that uploads a float array into one slot.
    void upload_step(std::u16string_view step, std::u16string_view name, std::u16string_view description,
                     std::span<const float> values, VkBufferUsageFlags usage, VertexBufferSlot slot);
    void prepare_vertex_buffer_stl();
    void prepare_vertex_buffer_stl_draft();
    void prepare_vertex_buffer_stl_draft_inv();
    void prepare_vertex_buffer_stl_pick_facet_A();
    void prepare_vertex_buffer_stl_pick_facet_B();
    void prepare_vertex_buffer_sectionLine_pick_facet_A();
    void prepare_vertex_buffer_sectionLine_pick_facet_B();
    // The four pick-colour slots, uploaded from the store where they are empty; no frame draws
    // them, so the rebuilds leave them to the picking passes, which call this first. Nothing
    // while no model is loaded.
    void prepare_pick_colour_slots();
    void prepare_vertex_buffer_section_line();
    void prepare_vertex_buffer_section_base_line_A();

    // ---- overlays: gizmo, axes, letters, caption, boxes and dimensions (overlays/..., view/overlay_builders.cpp) ----
    void prepare_vertex_buffer_coordinate();
    void prepare_vertex_buffer_origin();
    void prepare_vertex_buffer_coordinate_text();
    void prepare_vertex_buffer_origin_text();
    void prepare_vertex_buffer_logo();
    void prepare_vertex_buffer_bounding();
    void prepare_vertex_buffer_bounding_pick_file();
    void prepare_vertex_buffer_bounding_pick_facet_A();
    void prepare_vertex_buffer_bounding_pick_facet_B();
    void prepare_vertex_buffer_dimension();

    // ---- overlay recording (render/overlay_draws.*, render/record_overlays.cpp) ----
    void record_overlays(VkCommandBuffer cmd);

    // ---- compute passes (render/compute_pass.cpp, render/compute_chunks.h) ----
    // The most facets one dispatch covers on this device.
    int64_t compute_chunk_facets() const;
    // Runs the compute program of `pipeline` over every facet and waits for it: one command
    // buffer with one dispatch per chunk of facets, bound to the first image's descriptor set (every
    // image's set binds the same buffers); `push`, when given, is pushed before each dispatch.
    // Nothing runs without facets.
    void run_compute_pass(ComputePipelineIndex pipeline, const PushConstants* push);

    // ---- draft colouring and gradation bar (render/draft_passes.cpp, overlays/gradation_bar.h) ----
    void prepare_vertex_buffer_stl_draft_compute_shader();
    void prepare_vertex_buffer_stl_draft_inv_compute_shader();
    // Both draft passes while models are loaded and a draft axis is chosen, the one of the chosen
    // direction first: each side of a facet shows the colour of its own normal.
    void run_draft_passes();
    // A draft pass with the normals as stored or reversed, whatever the chosen direction.
    void run_draft_pass(ComputePipelineIndex pipeline, bool flip_normals);
    void prepare_vertex_buffer_draft_gradationbar();
    void prepare_vertex_buffer_draft_gradationbar_text();

    // ---- section pass, pick surface and reference lines (render/section_passes.cpp,
    //      overlays/section_overlays.h) ----
    void prepare_vertex_buffer_section_compute_shader();
    void prepare_vertex_buffer_section_picksurface();
    // Builds the reference lines and then their pick variant, so the two never disagree.
    void prepare_vertex_buffer_section_base_line_B();
    void prepare_vertex_buffer_section_base_line_B_pick_file();
    // The pick surface of a right click: the store's section outline at the plane computed again,
    // the old surface released after the frames in flight, and a new one built when the outline
    // has segments. Nothing while no plane is chosen or no model is loaded.
    void recompute_section_picksurface();

    // ---- fonts (render/font_textures.cpp) ----
    void vk_init_fix_resources();
    void vk_init_stb_font(const uint8_t* bitmap, int32_t width, int32_t height, VkImage* image, VkDeviceMemory* memory,
                          VkImageView* view, VkSampler* sampler);
    // Device-local memory for an image, bound at offset 0; false when it cannot be had.
    bool allocate_image(VkImage image, VkDeviceMemory& memory);

    // ---- teardown (render/teardown.cpp) ----
    void clear_all();
    void clear_for_fit();
    void clear_for_window_resize();
    void clear_for_draft_compute();
    void clear_for_section_compute();
    void release_vertex_buffer(VertexBufferSlot slot);
    void release_gpu_buffer(GpuBuffer& entry);
    void release_offscreen_image(OffscreenImage& target);
    void release_framebuffers();
    void release_descriptor_pool();
    void release_image_views_and_commands();
    void release_image_slot_uniforms(SwapchainImageSlot& slot);
    void release_swapchain();
    // The select and depth images, the image views and command buffers, then the swapchain.
    void release_window_images();

    // ---- pixel read-back (render/readback.cpp) ----
    // The depth 0..1 of texel (x, y) of the depth image; 1.0 (no surface) outside the image.
    void glReadPixels_depth(int32_t x, int32_t y, int32_t width, int32_t height, float* depth);
    // The colour id 0..255 of texel (x, y) of the select image; (0, 0, 0) outside the image.
    void glReadPixels_color_A(int32_t x, int32_t y, int32_t width, int32_t height, float* red, float* green,
                              float* blue);
    // The 11 x 11 colour ids around (x, y), row by row from the top; (0, 0, 0) outside the image.
    void glReadPixels_color_B(int32_t x, int32_t y, int32_t width, int32_t height, PickWindow* window);
    // Copies the texels of `region` that lie in the image to the host and hands them to read;
    // false, without device work, when there are none or no pass has drawn the image yet.
    bool read_image_region(OffscreenImage& image, bool depth_image, const PixelRegion& region,
                           const std::function<void(const RegionBytes&)>& read);

    // ---- picking passes (render/record_pick_passes.cpp, render/pick_pass_groups.h) ----
    // Each records one picking pass into cmd (the callers pass `pick_cmd`).
    void draw_build_cmd_select_file(VkCommandBuffer cmd);
    void draw_build_cmd_select_facet_A(VkCommandBuffer cmd);
    void draw_build_cmd_select_facet_B(VkCommandBuffer cmd);
    void record_pick_pass(VkCommandBuffer cmd, PickPass pass);
    // Opens a block of a picking pass: the full-window state with the scissor on `pick_region`
    // (view/left_click_picks.cpp).
    void open_pick_block(VkCommandBuffer cmd, int32_t pipeline);
    void record_pick_boxes(VkCommandBuffer cmd, PickPass pass);
    void record_pick_facets(VkCommandBuffer cmd, PickPass pass);
    void record_pick_section(VkCommandBuffer cmd, PickPass pass);

    // ---- left click: model and draft picks (view/left_click_picks.cpp, view/left_click.h) ----
    // Records a picking pass into `pick_cmd` and runs it to completion, drawing only the window
    // pixels of `region` (the pixels the caller reads; the rest of the select image stays white);
    // false when no pass can run (no renderer, nothing recorded yet, a window without area, an
    // empty region).
    bool run_pick_pass(PickPass pass, const PixelRegion& region);
    // The window pixels the picking passes draw, set by run_pick_pass; empty: the whole window.
    PixelRegion pick_region;
    // The colour id of the select image at a window pixel; (0, 0, 0) outside the window.
    PickPixel read_pick_pixel(int32_t x, int32_t y);
    // The model at (x, y), or within 3 pixels of it, becomes the selected model (-1 for none); its
    // box and dimensions follow, its file name is the tool tip and its line is selected in the list.
    void pick_model(int32_t x, int32_t y);
    // The facet at (x, y) becomes the draft pick, outlined, with its draft angle as the tool tip;
    // false on a miss, which forgets the pick.
    bool pick_draft_facet(int32_t x, int32_t y);

    // ---- the selected model (view/model_selection.cpp) ----
    // After the selection changed: the selected model's box with its pick variants and the
    // dimensions built again, a resize keeping the zoom and one frame.
    void rebuild_for_selection();

    // ---- measurement: the click, the result and its marks (view/measurement_click.cpp,
    //      view/measure_marks.cpp; view/measure_click.h, view/measure_result.h, overlays/measure_overlays.h) ----
    // A left click while a measurement mode is on: the file pass read back around (x, y) gives the
    // candidates; none clears a complete measurement and false is returned (the release ends
    // there). Otherwise the facet passes name their facets, the mode's next pick is resolved, the
    // result computed, the marks built again and the view redrawn; true: the release goes on with
    // the end of a left drag.
    bool measurement_click(int32_t x, int32_t y);
    // Computes the result of a complete measurement into `result` and `history`, and has the output
    // pane list its row. Nothing while no measurement mode is on.
    void compute_measure_result();
    // The marks' slots released after the frames in flight and, while a measurement has picks,
    // built again for its mode and step.
    void rebuild_measure_marks();
    void release_measure_marks();
    void prepare_vertex_buffer_measure_point();
    void prepare_vertex_buffer_measure_line();
    void prepare_vertex_buffer_measure_surface();
    void prepare_vertex_buffer_measure_circle();
    void prepare_vertex_buffer_measure_select_line();

    // ---- fatal path (render/fatal_path.cpp) ----
    // Shows the text with OK, releases every renderer object and ends the process with code 1.
    void fatal(std::u16string_view text);

    // Writes a trace step's three lines when the debug switch is on.
    void trace(TraceArrow arrow, std::u16string_view step, std::u16string_view name,
               std::u16string_view description) const;

    // ---- state ----
    ModelSet model_set;
    DisplaySettings display;
    DimensionSettings dimension;
    DraftSettings draft;
    SectionSettings section;
    MeasureState measure;
    MeasureResult result;
    MeasureHistory history;
    NavigationState nav;
    buf ubo;
    CoordinateBuf ubo_coordinate;
    VertexBufferTable vertex_buffers;
    BitmapFont font_times14;
    BitmapFont font_times20;
    BitmapFont font_arial15;
    FontTexture font_textures[kFontCount];
    int32_t logo_glyph_count = 0;
    int32_t gradationbar_glyph_count = 0;
    InputState input;
    uint8_t middle_drag_inverse = 0;
    uint8_t wheel_inverse = 0;
    uint8_t debug_switch = 0;
    uint8_t vulkan_ready = 0;
    uint8_t commands_recorded = 0;
    RendererState renderer;

    // ---- platform ----
    // Where messages go; the frame sets its own.
    UiServices* ui;
    // The X11 window the surface is made on: the Qt view window's connection and id.
    xcb_connection_t* xcb_connection = nullptr;
    uint32_t xcb_window = 0;
    // The output pane's system list; the renderer writes the device lines into it.
    std::vector<std::u16string> system_lines;
    // Ends the process on the fatal path and on Esc (std::exit by default).
    ProcessExit exit_process;

    // ---- navigation: mouse, wheel, keys and the 3D mouse ----
    // (view/mouse_navigation.cpp, view/left_release.cpp, view/keyboard_motion.cpp, view/view_refresh.cpp)
    // Mouse handlers: client pixels (device pixels), flags as the button messages give them (kControlFlag).
    void OnLButtonDown(uint32_t flags, int32_t x, int32_t y);
    void OnMButtonDown(uint32_t flags, int32_t x, int32_t y);
    void OnRButtonDown(uint32_t flags, int32_t x, int32_t y);
    void OnLButtonUp(uint32_t flags, int32_t x, int32_t y);
    void OnMButtonUp(uint32_t flags, int32_t x, int32_t y);
    void OnRButtonUp(uint32_t flags, int32_t x, int32_t y);
    void OnMouseMove(uint32_t flags, int32_t x, int32_t y);
    // delta: the signed wheel delta, 120 per notch, positive away from the user.
    void OnMouseWheel(uint32_t flags, int32_t delta, int32_t x, int32_t y);
    void OnKeyDown(int32_t virtual_key);
    // The snap to a standard view when a left drag ends, and the redraw after it.
    void end_left_drag();
    // Sets the rotation of the main view exactly: angles in degrees about X, then Y, then Z.
    void set_view_orientation(double ax, double ay, double az);
    // Model units per pixel of a section drag, from the current camera.
    void compute_section_drag_steps();
    // After the camera changed: the letters and dimensions placed in pixels, the section's facing
    // (after a turn), the recording, the uniforms and one frame.
    void refresh_after_view_change(bool turned);
    // The gizmo letters, origin letters and dimensions released and built again for the camera.
    void rebuild_view_overlays();
    void refresh_axis_view_dir();
    // The main projection for the current zoom.
    void rebuild_projection();
    // One motion sample of the 3D mouse's sensor: a turn, a pan and a zoom at once.
    void apply_3d_mouse_motion(const SpaceMouseSensor* sensor);
    // Whether input from the 3D mouse may change the view now: the renderer is up and recorded, no
    // paint or load is running and no message box is waiting.
    bool accepts_device_input() const;
    // Esc with no measurement: the device finishes its work and the process ends with status 0.
    void end_program();
    // When the previous wheel message came; none before the first.
    std::optional<std::chrono::steady_clock::time_point> last_wheel;

    // ---- recording, rebuilds, frames and first paint ----
    // (render/record_commands.cpp, render/rebuild.cpp, render/frame.cpp, view/first_paint.cpp)
    // Records the frame of swapchain image `current_image` into cmd.
    void draw_build_cmd(VkCommandBuffer cmd);
    // Records every swapchain image again, once no submitted frame uses their command buffers.
    void draw_build_cmd_all();
    // Begins cmd and the render pass on the framebuffer over the whole window, cleared to white and
    // depth 1.0; the end closes both. The frame's recording and the picking passes share them.
    void begin_pass_recording(VkCommandBuffer cmd, VkRenderPass render_pass, VkFramebuffer framebuffer);
    void end_pass_recording(VkCommandBuffer cmd);
    void record_model_pass(VkCommandBuffer cmd);
    void record_draft_pick_outline(VkCommandBuffer cmd);
    void record_section_lines(VkCommandBuffer cmd);
    // Binds a pipeline that opens a block: with the image's descriptor set, the full-window
    // viewport and scissor, and the depth bias of the instances that have one.
    void open_block(VkCommandBuffer cmd, int32_t pipeline);
    // Binds a pipeline inside a block (and its depth bias).
    void bind_pipeline(VkCommandBuffer cmd, int32_t pipeline);
    // The four rebuild sequences; each ends with every image recorded and `commands_recorded` set.
    void prepare();
    void prepare_for_window_resize();
    void prepare_for_draft_compute();
    void prepare_for_section_line_compute();
    void allocate_command_buffers();
    // Presents one frame; returns at once while nothing is recorded or the window has no area.
    void ReDraw();
    void ReDraw_pick_file();
    // New projections for the window size, fitting the view to the models (fit 1) or keeping
    // the zoom (fit 0), then the matching clear and rebuild.
    void ReSize(int32_t fit);
    // Acquires the next image into `current_image`, recovering once from an out-of-date swapchain
    // or a lost surface.
    VkResult acquire_next_image();
    // Replaces a lost surface: the swapchain goes first, and presentation support is asked again.
    void recover_lost_surface();
    // The window's paint and size handlers, with the client size in device pixels.
    void OnPaint(int32_t client_width, int32_t client_height);
    void OnSize(int32_t client_width, int32_t client_height);
    void paint(int32_t client_width, int32_t client_height);
    // Brings the renderer up, draws the empty view with the main window, then loads the start-up
    // models and draws them.
    void first_paint();
    void vk_init();
    // Each loads its models; true when the view was fitted after the last start-up file, and
    // when a sample model was loaded, respectively.
    bool load_startup_models();
    bool load_sample_models();
    // What the first paint asks of the application: settings, start-up paths, repaints.
    class ViewHost* host = nullptr;
    // A resize asked for while the window had no area: -1 none, else its fit; done at the next
    // paint with an area.
    int32_t pending_fit = -1;
    // Frames handed to presentation since the start.
    uint64_t frames_presented = 0;
    // A paint is running; a paint that arrived meanwhile is asked for again when it ends.
    bool painting = false;
    bool paint_again = false;
    // The store's generation the model buffers were uploaded from. While it is the store's, a fit
    // or a resize keeps those buffers instead of uploading the same contents again.
    uint64_t uploaded_model_generation = UINT64_MAX;
};
