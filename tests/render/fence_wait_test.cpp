// Waits for the frames in flight are bounded: a frame whose fence never signals makes every wait
// give up after the renderer's time limit and take the fatal path, instead of hanging the program.
#include "tests/render/renderer_fixture.h"

#include "render/fatal_messages.h"
#include "view/release_slot.h"

#include <ostream>
#include <string>

namespace {

struct WaitCase {
    const char* name;
    void (*call)(CZemriView& view);
};

void PrintTo(const WaitCase& c, std::ostream* out)
{
    *out << c.name;
}

const WaitCase kWaitCases[] = {
    {"UniformUpdate", [](CZemriView& v) { v.prepare_update_uniform_buffer(); }},
    {"ReRecord", [](CZemriView& v) { v.draw_build_cmd_all(); }},
    {"SlotRelease", [](CZemriView& v) { release_slot(v, VertexBufferSlot::stl); }},
};

class FenceWaitOnWindow : public RendererOnWindow, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(FenceWaitOnWindow, AFrameThatNeverEndsTakesTheFatalPath)
{
    bring_up();
    prepare_window();
    view.vulkan_ready = 1;
    const float facet[18] = {};
    view.prepare_vertex_buffer_upload_float(facet, sizeof facet, 1, kUsageVertexStorage,
                                            view.vertex_buffers[VertexBufferSlot::stl]);
    RendererState& r = view.renderer;
    // The second slot's fence is reset and nothing is ever submitted to signal it.
    ASSERT_EQ(vkResetFences(r.device, 1, &r.frame_fences[1]), VK_SUCCESS);
    r.fence_wait_nanoseconds = 1'000'000;

    int exit_code = -1;
    try {
        GetParam().call(view);
    } catch (const FatalExit& exit) {
        exit_code = exit.code;
    }
    EXPECT_EQ(exit_code, 1);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back(), fatal_messages::device_lost);
    EXPECT_EQ(r.device, VK_NULL_HANDLE) << "every renderer object was released";
    EXPECT_EQ(r.debug_error_count, 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryWait, FenceWaitOnWindow, ::testing::ValuesIn(kWaitCases),
                         [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

} // namespace
