// Waits for the work in flight go on for as long as a slow frame takes; only a lost device takes
// the fatal path. The exit stays bounded even with a fence that never signals. Frames alternate
// between the two frame slots, each frame waiting only for the fence of the slot it reuses.
#include "tests/render/renderer_fixture.h"

#include "render/fatal_messages.h"
#include "view/release_slot.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

// The fence wait stand-ins: a device that times out a number of times before each fence is
// really waited for, and a device that is lost.
int g_wait_calls = 0;
int g_timeouts_left = 0;

VKAPI_ATTR VkResult VKAPI_CALL slow_wait(VkDevice device, uint32_t count, const VkFence* fences, VkBool32 all,
                                         uint64_t timeout)
{
    ++g_wait_calls;
    if (g_timeouts_left > 0) {
        --g_timeouts_left;
        return VK_TIMEOUT;
    }
    return vkWaitForFences(device, count, fences, all, timeout);
}

VKAPI_ATTR VkResult VKAPI_CALL lost_wait(VkDevice, uint32_t, const VkFence*, VkBool32, uint64_t)
{
    ++g_wait_calls;
    return VK_ERROR_DEVICE_LOST;
}

struct WaitCase {
    const char* name;
    void (*call)(CZemriView& view);
    // Whether the call did its work once its waits were over.
    bool (*done)(const CZemriView& view);
};

void PrintTo(const WaitCase& c, std::ostream* out)
{
    *out << c.name;
}

const float kFacet[18] = {};

const WaitCase kWaitCases[] = {
    {"UniformUpdate", [](CZemriView& v) { v.prepare_update_uniform_buffer(); }, [](const CZemriView&) { return true; }},
    {"ReRecord", [](CZemriView& v) { v.draw_build_cmd_all(); }, [](const CZemriView&) { return true; }},
    {"SlotRelease", [](CZemriView& v) { release_slot(v, VertexBufferSlot::stl); },
     [](const CZemriView& v) { return v.vertex_buffers[VertexBufferSlot::stl].empty(); }},
    {"Frame", [](CZemriView& v) { v.ReDraw(); }, [](const CZemriView& v) { return v.frames_presented == 1; }},
    {"Upload",
     [](CZemriView& v) {
         v.renderer.direct_uploads = false; // through a staging buffer and a copy waited for
         v.prepare_vertex_buffer_upload_float(kFacet, sizeof kFacet, 1, kUsageVertexStorage,
                                              v.vertex_buffers[VertexBufferSlot::logo]);
     },
     [](const CZemriView& v) { return !v.vertex_buffers[VertexBufferSlot::logo].empty(); }},
};

class FenceWaitOnWindow : public RendererOnWindow, public ::testing::WithParamInterface<WaitCase> {
protected:
    // A renderer with its frame resources and recorded commands, and a model slot to release.
    void SetUp() override
    {
        RendererOnWindow::SetUp();
        if (HasFatalFailure())
            return;
        bring_up();
        view.vulkan_ready = 1;
        view.ReSize(1);
        ASSERT_EQ(view.commands_recorded, 1);
        view.prepare_vertex_buffer_upload_float(kFacet, sizeof kFacet, 1, kUsageVertexStorage,
                                                view.vertex_buffers[VertexBufferSlot::stl]);
        g_wait_calls = 0;
        g_timeouts_left = 0;
    }

    // The exit code of the fatal path, or -1 when the call returned.
    int exit_code_of(void (*call)(CZemriView& view))
    {
        try {
            call(view);
        } catch (const FatalExit& exit) {
            return exit.code;
        }
        return -1;
    }
};

TEST_P(FenceWaitOnWindow, ASlowFrameIsWaitedFor)
{
    view.renderer.vkWaitForFences = slow_wait;
    g_timeouts_left = 3;
    EXPECT_EQ(exit_code_of(GetParam().call), -1);
    EXPECT_GT(g_wait_calls, 3);
    EXPECT_EQ(g_timeouts_left, 0);
    EXPECT_TRUE(GetParam().done(view));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_NE(view.renderer.device, VK_NULL_HANDLE);
    EXPECT_EQ(view.renderer.debug_error_count, 0u);
}

TEST_P(FenceWaitOnWindow, ALostDeviceTakesTheFatalPath)
{
    view.renderer.vkWaitForFences = lost_wait;
    EXPECT_EQ(exit_code_of(GetParam().call), 1);
    EXPECT_GT(g_wait_calls, 0);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back(), fatal_messages::device_lost);
    EXPECT_EQ(view.renderer.device, VK_NULL_HANDLE) << "every renderer object was released";
    EXPECT_EQ(view.renderer.debug_error_count, 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryWait, FenceWaitOnWindow, ::testing::ValuesIn(kWaitCases),
                         [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

TEST_F(RendererOnWindow, TheExitIsBoundedByAFenceThatNeverSignals)
{
    bring_up();
    prepare_window();
    RendererState& r = view.renderer;
    // The second slot's fence is reset and nothing is ever submitted to signal it.
    ASSERT_EQ(vkResetFences(r.device, 1, &r.frame_fences[1]), VK_SUCCESS);
    r.fence_wait_nanoseconds = 1'000'000;
    view.clear_all();
    EXPECT_EQ(r.device, VK_NULL_HANDLE);
    EXPECT_EQ(r.instance, VK_NULL_HANDLE);
    EXPECT_TRUE(ui.messages.empty());
}

// The fences waited for and the semaphores images are acquired with, in order.
std::vector<VkFence> g_waited_fences;
std::vector<VkSemaphore> g_acquire_semaphores;
PFN_vkAcquireNextImageKHR g_real_acquire = nullptr;

VKAPI_ATTR VkResult VKAPI_CALL recording_wait(VkDevice device, uint32_t count, const VkFence* fences, VkBool32 all,
                                              uint64_t timeout)
{
    g_waited_fences.insert(g_waited_fences.end(), fences, fences + count);
    return vkWaitForFences(device, count, fences, all, timeout);
}

VKAPI_ATTR VkResult VKAPI_CALL recording_acquire(VkDevice device, VkSwapchainKHR swapchain, uint64_t timeout,
                                                 VkSemaphore semaphore, VkFence fence, uint32_t* image)
{
    g_acquire_semaphores.push_back(semaphore);
    return g_real_acquire(device, swapchain, timeout, semaphore, fence, image);
}

TEST_F(RendererRunningOnWindow, FramesAlternateBetweenTheTwoSlots)
{
    fit_and_draw();
    RendererState& r = view.renderer;
    const int32_t first = r.frame_index;
    const int32_t second = 1 - first;
    g_waited_fences.clear();
    g_acquire_semaphores.clear();
    g_real_acquire = r.vkAcquireNextImageKHR;
    r.vkWaitForFences = recording_wait;
    r.vkAcquireNextImageKHR = recording_acquire;
    const uint64_t frames = view.frames_presented;
    for (int i = 0; i < 4; ++i)
        view.ReDraw();
    r.vkWaitForFences = ::vkWaitForFences;
    r.vkAcquireNextImageKHR = g_real_acquire;

    EXPECT_EQ(view.frames_presented, frames + 4);
    EXPECT_EQ(r.frame_index, first);
    // The third frame waits for the first one's fence, the fourth for the second's.
    const std::vector<VkFence> fences = {r.frame_fences[first], r.frame_fences[second], r.frame_fences[first],
                                         r.frame_fences[second]};
    EXPECT_EQ(g_waited_fences, fences);
    const std::vector<VkSemaphore> semaphores = {r.image_acquired[first], r.image_acquired[second],
                                                 r.image_acquired[first], r.image_acquired[second]};
    EXPECT_EQ(g_acquire_semaphores, semaphores);
}

} // namespace
