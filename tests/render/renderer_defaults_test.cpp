// The renderer state of a newly constructed view, and teardown of a renderer never brought up.
#include "view/zemri_view.h"

#include "platform/recording_ui.h"

#include <gtest/gtest.h>

namespace {

// Only constructor defaults are checked: null handles, empty swapchain bookkeeping, mailbox
// presenting, opaque composite alpha, D16 depth and B8G8R8A8 select formats, empty vertex-buffer
// slots and zeroed switches.
TEST(RendererDefaults, ConstructedViewHoldsNoVulkanObjectAndTheWantedFormats)
{
    CZemriView view;
    const RendererState& r = view.renderer;
    EXPECT_EQ(r.instance, VK_NULL_HANDLE);
    EXPECT_EQ(r.device, VK_NULL_HANDLE);
    EXPECT_TRUE(r.swapchain_images.empty());
    EXPECT_EQ(r.swapchain_image_count, 0u);
    EXPECT_EQ(r.present_mode, VK_PRESENT_MODE_MAILBOX_KHR);
    EXPECT_EQ(r.pre_transform, 0);
    EXPECT_EQ(r.composite_alpha, VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR);
    EXPECT_EQ(r.depth.format, VK_FORMAT_D16_UNORM);
    EXPECT_EQ(r.select_image.format, VK_FORMAT_B8G8R8A8_UNORM);
    for (const auto& entry : view.vertex_buffers.entries)
        EXPECT_TRUE(entry.empty());
    EXPECT_EQ(view.debug_switch, 0);
    EXPECT_EQ(view.vulkan_ready, 0);
    EXPECT_EQ(view.commands_recorded, 0);
    // The w lane starts at 0; the uniform test later in this document reads it back as 1 once
    // draft_inverse is set.
    EXPECT_EQ(view.ubo.draftRange, glm::ivec4(-4, 0, 4, 0));
    EXPECT_EQ(view.ubo.light0_position, glm::vec4(0, 0, 0, 1));
}

// commands_recorded is set to 1 so the test can see the clear functions reset it to 0 even with
// every handle still null, and the recording UI must receive no message from any of them.
TEST(RendererDefaults, EveryClearFunctionBeforeBringUpReleasesNothing)
{
    CZemriView view;
    RecordingUi ui;
    view.ui = &ui;
    view.commands_recorded = 1;
    view.clear_for_window_resize();
    view.clear_for_fit();
    view.clear_for_draft_compute();
    view.clear_for_section_compute();
    view.clear_all();
    EXPECT_EQ(view.commands_recorded, 0);
    EXPECT_EQ(view.renderer.instance, VK_NULL_HANDLE);
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
