// Bring-up on a window, the objects it creates, the device lines, teardown and the fatal path.
#include "tests/render/renderer_fixture.h"

#include "render/fatal_messages.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// Widens each byte to one UTF-16 unit, which matches the device lines only for ASCII text such as
// the numbers and names compared below.
std::u16string ascii(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

TEST_F(RendererOnWindow, BringUpCreatesEveryObjectAndTeardownLeavesNone)
{
    bring_up();
    prepare_window();
    // The pipelines compile beside the rest of the bring-up.
    EXPECT_TRUE(view.all_pipelines_built());
    const RendererState& r = view.renderer;
    EXPECT_NE(r.instance, VK_NULL_HANDLE);
    EXPECT_NE(r.device, VK_NULL_HANDLE);
    EXPECT_NE(r.surface, VK_NULL_HANDLE);
    EXPECT_NE(r.graphics_queue, VK_NULL_HANDLE);
    // One queue is expected to serve both drawing and presenting on this device.
    EXPECT_EQ(r.present_queue, r.graphics_queue);
    for (int i = 0; i < kFrameSlotCount; ++i) {
        EXPECT_NE(r.frame_fences[i], VK_NULL_HANDLE);
        EXPECT_NE(r.image_acquired[i], VK_NULL_HANDLE);
        EXPECT_NE(r.draw_complete[i], VK_NULL_HANDLE);
    }
    EXPECT_NE(r.pick_fence, VK_NULL_HANDLE);
    EXPECT_NE(r.command_pool, VK_NULL_HANDLE);
    for (int i = 0; i < kShaderModuleCount; ++i)
        EXPECT_NE(r.shader_modules[i], VK_NULL_HANDLE) << "module " << i;
    EXPECT_NE(r.descriptor_set_layout, VK_NULL_HANDLE);
    EXPECT_NE(r.pipeline_layout, VK_NULL_HANDLE);
    EXPECT_NE(r.render_pass, VK_NULL_HANDLE);
    EXPECT_NE(r.select_render_pass, VK_NULL_HANDLE);
    for (int i = 0; i < kPipelineCount; ++i) {
        // Slots 27 and 28 are expected to stay empty; every other slot must hold both its pipeline
        // and its pipeline cache.
        const bool never_created = i == 27 || i == 28;
        EXPECT_EQ(r.pipelines[i] == VK_NULL_HANDLE, never_created) << "pipeline " << i;
        EXPECT_EQ(r.pipeline_caches[i] == VK_NULL_HANDLE, never_created) << "cache " << i;
    }
    for (const auto pipeline : r.compute_pipelines)
        EXPECT_NE(pipeline, VK_NULL_HANDLE);
    for (const auto& font : view.font_textures) {
        EXPECT_NE(font.image, VK_NULL_HANDLE);
        EXPECT_NE(font.view, VK_NULL_HANDLE);
        EXPECT_NE(font.sampler, VK_NULL_HANDLE);
    }
    EXPECT_EQ(view.font_times20.width, 256);

    // The surface's formats list sRGB first on lavapipe; the linear format is taken.
    EXPECT_EQ(r.swapchain_format, VK_FORMAT_B8G8R8A8_UNORM);
    // Every image the swapchain really holds has its slot (MAILBOX on lavapipe makes 5 of 3 asked).
    uint32_t real_count = 0;
    // Called with no array, the query only writes the number of images the swapchain holds.
    r.vkGetSwapchainImagesKHR(r.device, r.swapchain, &real_count, nullptr);
    EXPECT_EQ(r.swapchain_image_count, real_count);
    ASSERT_EQ(r.swapchain_images.size(), real_count);
    EXPECT_GE(real_count, r.requested_image_count);
    // Records both counts in the test report, so the driver's choice is visible without a failure.
    RecordProperty("swapchain_images", static_cast<int>(real_count));
    RecordProperty("requested_images", static_cast<int>(r.requested_image_count));
    for (const auto& slot : r.swapchain_images) {
        EXPECT_NE(slot.image_view, VK_NULL_HANDLE);
        EXPECT_NE(slot.uniform_buffer, VK_NULL_HANDLE);
        EXPECT_NE(slot.coordinate_uniform_buffer, VK_NULL_HANDLE);
        EXPECT_NE(slot.descriptor_set, VK_NULL_HANDLE);
        EXPECT_NE(slot.framebuffer, VK_NULL_HANDLE);
    }
    EXPECT_NE(r.depth.view, VK_NULL_HANDLE);
    EXPECT_NE(r.select_image.view, VK_NULL_HANDLE);
    EXPECT_NE(r.select_framebuffer, VK_NULL_HANDLE);
    // The surface fixes the extent: the window size follows it.
    EXPECT_EQ(view.nav.window_width, kWidth);
    EXPECT_EQ(view.nav.window_height, kHeight);
    // debug_error_count counts the errors the debug layer reported; none may come from bring-up
    // itself.
    EXPECT_EQ(r.debug_error_count, 0u);

    view.clear_all();
    EXPECT_EQ(r.instance, VK_NULL_HANDLE);
    EXPECT_EQ(r.device, VK_NULL_HANDLE);
    EXPECT_TRUE(r.swapchain_images.empty());
    // The layer reports every object still alive when the device and the instance are destroyed.
    EXPECT_EQ(r.debug_error_count, 0u);
    // No message was shown to the user along the whole cycle.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(RendererOnWindow, APipelineMadeOnItsOwnIsBuiltAtOnce)
{
    // Outside the bring-up's batch a creation builds its pipeline before it returns.
    bring_up();
    ASSERT_TRUE(view.all_pipelines_built());
    RendererState& r = view.renderer;
    // The old handles are destroyed first: overwriting them would leave objects alive that the
    // teardown check reports.
    vkDestroyPipeline(r.device, r.pipelines[8], nullptr);
    vkDestroyPipelineCache(r.device, r.pipeline_caches[8], nullptr);
    view.create_pipeline_3D_B_in3pos_in3normal(VK_POLYGON_MODE_FILL, VK_CULL_MODE_BACK_BIT, 0, 0, 1,
                                               &r.pipeline_caches[8], &r.pipelines[8]);
    EXPECT_NE(r.pipelines[8], VK_NULL_HANDLE);
    EXPECT_NE(r.pipeline_caches[8], VK_NULL_HANDLE);
    vkDestroyPipeline(r.device, r.compute_pipelines[compute_section], nullptr);
    view.create_pipeline_compute_section();
    EXPECT_NE(r.compute_pipelines[compute_section], VK_NULL_HANDLE);
    // After a lone creation no batch stays open and nothing waits to be built.
    EXPECT_FALSE(r.batching_pipelines);
    EXPECT_TRUE(r.pending_pipelines.empty());
    view.clear_all();
    EXPECT_EQ(r.debug_error_count, 0u);
}

TEST_F(RendererOnWindow, TeardownCheckCatchesAnObjectLeftAlive)
{
    bring_up();
    VkBufferCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    info.size = 64;
    info.usage = VK_BUFFER_USAGE_VERTEX_BUFFER_BIT;
    VkBuffer forgotten = VK_NULL_HANDLE;
    {
#if defined(__SANITIZE_ADDRESS__)
        // Left alive on purpose: the validation layer is to report it, not a leak check at exit.
        __lsan::ScopedDisabler deliberate_leak;
#endif
        // Made straight on the device and never destroyed, so destroying the device in clear_all
        // leaves it alive for the layer to report.
        ASSERT_EQ(vkCreateBuffer(view.renderer.device, &info, nullptr, &forgotten), VK_SUCCESS);
    }
    view.clear_all();
    EXPECT_GT(view.renderer.debug_error_count, 0u);
}

TEST_F(RendererOnWindow, ClearFunctionsInARowReleaseNothingTwice)
{
    bring_up();
    prepare_window();
    // Each partial clear runs over what the previous one already released; the test expects no
    // handle to be released twice.
    view.clear_for_window_resize();
    view.clear_for_fit();
    view.clear_for_draft_compute();
    EXPECT_EQ(view.renderer.swapchain, VK_NULL_HANDLE);
    EXPECT_EQ(view.renderer.descriptor_pool, VK_NULL_HANDLE);
    // The window can be prepared again over what the clears left.
    prepare_window();
    // A second clear_all finds everything released and must do nothing; a handle destroyed twice
    // would raise debug_error_count.
    view.clear_all();
    view.clear_all();
    EXPECT_EQ(view.renderer.debug_error_count, 0u);
}

TEST_F(RendererOnWindow, WindowResizeRebuildsTheSwapchainImagesAtTheSurfacesSize)
{
    bring_up();
    prepare_window();
    // Kept to show that a resize rebuilds the swapchain's images but not the render pass.
    const VkRenderPass pass = view.renderer.render_pass;
    // The window shrinks before the swapchain is cleared, so prepare_window reads the new size
    // from the surface.
    window.resize(200, 150);
    view.clear_for_window_resize();
    // The surface fixes its extent: a stale window size kept by the view gives way to it.
    view.nav.window_width = 999;
    view.nav.window_height = 999;
    prepare_window();
    EXPECT_EQ(view.nav.window_width, 200);
    EXPECT_EQ(view.nav.window_height, 150);
    EXPECT_EQ(view.renderer.surface_capabilities.currentExtent.width, 200u);
    EXPECT_EQ(view.renderer.render_pass, pass);
    for (const auto& slot : view.renderer.swapchain_images) {
        EXPECT_NE(slot.framebuffer, VK_NULL_HANDLE);
        EXPECT_NE(slot.uniform_buffer, VK_NULL_HANDLE);
    }
    view.clear_all();
    // Framebuffers of the wrong size against the new images would have been reported.
    EXPECT_EQ(view.renderer.debug_error_count, 0u);
}

TEST_F(RendererOnWindow, DeviceLinesReadTheDevice)
{
    // Eleven stale lines: the size check below shows that bring_up replaces the list rather than
    // adding to it or keeping the extra lines.
    view.system_lines.assign(11, u"old line");
    bring_up();
    const VkPhysicalDeviceProperties& props = view.renderer.gpu_properties;
    uint32_t gpu_count = 0;
    vkEnumeratePhysicalDevices(view.renderer.instance, &gpu_count, nullptr);
    char vendor[32], device[32], api[32];
    std::snprintf(vendor, sizeof vendor, "0x%X", props.vendorID);
    std::snprintf(device, sizeof device, "0x%X", props.deviceID);
    // Vulkan packs the version as major from bit 22, minor in the 10 bits from bit 12 and patch in
    // the low 12 bits: 1.3.250 is (1 << 22) | (3 << 12) | 250.
    std::snprintf(api, sizeof api, "%u.%u.%u", props.apiVersion >> 22, (props.apiVersion >> 12) & 0x3FF,
                  props.apiVersion & 0xFFF);
    // Entries 0 and 2 are not compared; the list ends with the row of 50 asterisks.
    ASSERT_EQ(view.system_lines.size(), 8u);
    EXPECT_EQ(view.system_lines[1], u"Gpu Count : " + ascii(std::to_string(gpu_count)));
    EXPECT_EQ(view.system_lines[3], u"Gpu[0] : Gpu Name : " + ascii(props.deviceName));
    EXPECT_EQ(view.system_lines[4], u"Gpu[0] : Vender ID : " + ascii(vendor));
    EXPECT_EQ(view.system_lines[5], u"Gpu[0] : Device ID : " + ascii(device));
    EXPECT_EQ(view.system_lines[6], u"Gpu[0] : Api Version : " + ascii(api));
    EXPECT_EQ(view.system_lines[7], std::u16string(50, u'*'));
}

TEST_F(RendererOnWindow, UnsupportedPresentModeShowsItsMessageReleasesAllAndExitsWithOne)
{
    // A present mode the test expects the surface not to offer, set before bring_up reads it.
    view.renderer.present_mode = VK_PRESENT_MODE_SHARED_DEMAND_REFRESH_KHR;
    int exit_code = -1;
    // The fatal path reaches the test as a FatalExit carrying the exit code, after one message and
    // with device, surface and instance released.
    try {
        bring_up();
    } catch (const FatalExit& exit) {
        exit_code = exit.code;
    }
    EXPECT_EQ(exit_code, 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], fatal_messages::no_present_mode);
    EXPECT_EQ(view.renderer.device, VK_NULL_HANDLE);
    EXPECT_EQ(view.renderer.surface, VK_NULL_HANDLE);
    EXPECT_EQ(view.renderer.instance, VK_NULL_HANDLE);
    EXPECT_EQ(view.renderer.debug_error_count, 0u);
}

TEST_F(RendererOnWindow, NoWindowIsFatalBeforeTheDeviceExists)
{
    // Without an XCB connection no surface can be made; the test expects the message for that and
    // the instance already released.
    view.xcb_connection = nullptr;
    int exit_code = -1;
    try {
        bring_up();
    } catch (const FatalExit& exit) {
        exit_code = exit.code;
    }
    EXPECT_EQ(exit_code, 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], fatal_messages::surface_failed);
    EXPECT_EQ(view.renderer.instance, VK_NULL_HANDLE);
    EXPECT_EQ(view.renderer.debug_error_count, 0u);
}

// The trace lines (frames and arrow lines) among what was written to standard error.
std::vector<std::string> trace_lines_of(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 only matches at the start, so this keeps lines beginning with a
        // frame asterisk or an entry or exit arrow; the arrows are compared as their UTF-8 bytes.
        if (line.rfind("*", 0) == 0 || line.rfind(" ↓", 0) == 0 || line.rfind(" ↑", 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

TEST_F(RendererOnWindow, ShaderStepTracesEveryModuleInsideItsCreatingFunction)
{
    // The two earlier init steps run outside the capture, so only the shader step's lines are
    // counted.
    view.vk_init2();
    view.vk_init_swapchain();
    testing::internal::CaptureStderr();
    view.vk_init_shader();
    const auto lines = trace_lines_of(testing::internal::GetCapturedStderr());
    // Step 34, its three functions and the 23 modules, six lines each.
    ASSERT_EQ(lines.size(), 6u + 3u * 6u + 23u * 6u);
    const std::string frame(192, '*');
    EXPECT_EQ(lines[0], frame);
    EXPECT_EQ(lines[1], " ↓[34]  :  vk_init_shader()   シェーダの読み込み");
    EXPECT_EQ(lines[4], " ↓[34-1]  :  init_vs()   Vertex Shader のシェーダモジュールを作成する");
    // The first module's entry at 7 and exit at 10 come right after init_vs's entry at 4, so the
    // module is traced within that function.
    EXPECT_EQ(lines[7], " ↓[34-3]  :  init_shader_module()   シェーダモジュールの作成");
    EXPECT_EQ(lines[10], " ↑[34-3]  :  init_shader_module()   シェーダモジュールの作成");
    const std::string compute = " ↓[34-5]  :  init_compute_shader()  Compute Shader (勾配色計算、断面計算) のシェーダモジュールを作成する";
    EXPECT_NE(std::find(lines.begin(), lines.end(), compute), lines.end());
    EXPECT_EQ(lines.back(), frame);
}

TEST_F(RendererOnWindow, NothingIsTracedWhileTheDebugSwitchIsOff)
{
    // With the switch at 0 no trace line may appear through bring-up, window preparation and
    // teardown.
    view.debug_switch = 0;
    testing::internal::CaptureStderr();
    bring_up();
    prepare_window();
    view.clear_all();
    EXPECT_TRUE(trace_lines_of(testing::internal::GetCapturedStderr()).empty());
}

} // namespace
