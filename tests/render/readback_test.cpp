// The pixel read-back on lavapipe: a picking submission paints colour ids and depths into the select
// and depth images, and the three reads must give them back exactly, with the background where no
// pass drew and outside the image, and without a validation message (synchronisation validation
// included in one test).
#include "tests/render/renderer_fixture.h"

#include <cstdlib>
#include <vector>

namespace {

struct Paint {
    VkRect2D rect;
    VkClearColorValue colour;
    float depth;
};

VkClearColorValue id(int red, int green, int blue)
{
    return {{red / 255.0f, green / 255.0f, blue / 255.0f, 0.0f}};
}

class ReadbackOnWindow : public RendererOnWindow {
protected:
    static constexpr int32_t W = kWidth;
    static constexpr int32_t H = kHeight;

    void SetUp() override
    {
        RendererOnWindow::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        bring_up();
        prepare_window();
        view.allocate_command_buffers();
    }

    // Records a picking submission that clears the select image to white and the depth to 1.0, then
    // paints the rectangles, and runs it as the left click runs its passes.
    void run_pick_pass(const std::vector<Paint>& paints)
    {
        const RendererState& r = view.renderer;
        const VkCommandBuffer cmd = r.pick_cmd;
        VkCommandBufferBeginInfo begin{};
        begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
        vkBeginCommandBuffer(cmd, &begin);
        record_cleared_pass(cmd, paints);
        vkEndCommandBuffer(cmd);
        view.commands_recorded = 1;
        view.ReDraw_pick_file();
    }

    void record_cleared_pass(VkCommandBuffer cmd, const std::vector<Paint>& paints)
    {
        const RendererState& r = view.renderer;
        VkClearValue clears[2]{};
        clears[0].color = id(255, 255, 255);
        clears[1].depthStencil = {1.0f, 0};
        VkRenderPassBeginInfo pass{};
        pass.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
        pass.renderPass = r.select_render_pass;
        pass.framebuffer = r.select_framebuffer;
        pass.renderArea = {{0, 0}, {kWidth, kHeight}};
        pass.clearValueCount = 2;
        pass.pClearValues = clears;
        vkCmdBeginRenderPass(cmd, &pass, VK_SUBPASS_CONTENTS_INLINE);
        for (const Paint& p : paints) {
            VkClearAttachment attachments[2]{};
            attachments[0].aspectMask = VK_IMAGE_ASPECT_COLOR_BIT;
            attachments[0].colorAttachment = 0;
            attachments[0].clearValue.color = p.colour;
            attachments[1].aspectMask = VK_IMAGE_ASPECT_DEPTH_BIT;
            attachments[1].clearValue.depthStencil = {p.depth, 0};
            const VkClearRect rect{p.rect, 0, 1};
            vkCmdClearAttachments(cmd, 2, attachments, 1, &rect);
        }
        vkCmdEndRenderPass(cmd);
    }

    std::array<float, 3> colour_at(int32_t x, int32_t y)
    {
        std::array<float, 3> c{-1.0f, -1.0f, -1.0f};
        view.glReadPixels_color_A(x, y, W, H, &c[0], &c[1], &c[2]);
        return c;
    }

    float depth_at(int32_t x, int32_t y)
    {
        float depth = -1.0f;
        view.glReadPixels_depth(x, y, W, H, &depth);
        return depth;
    }

    void finish()
    {
        view.clear_all();
        EXPECT_EQ(view.renderer.debug_error_count, 0u);
    }

    // Kind 11 of model 258 in a block, kind 13 of model 5 in the top-left corner, and a surface at
    // depth 0.25.
    const std::vector<Paint> kPaints = {
        {{{10, 10}, {30, 20}}, id(11, 1, 2), 0.5f},
        {{{0, 0}, {3, 3}}, id(13, 0, 5), 0.75f},
        {{{100, 100}, {50, 40}}, id(14, 0, 1), 0.25f},
    };
};

using Rgb = std::array<float, 3>;

TEST_F(ReadbackOnWindow, ColourReadsGiveTheExactIdsAndTheBackground)
{
    run_pick_pass(kPaints);
    EXPECT_EQ(colour_at(10, 10), (Rgb{11, 1, 2}));
    EXPECT_EQ(colour_at(39, 29), (Rgb{11, 1, 2}));
    EXPECT_EQ(colour_at(40, 29), (Rgb{255, 255, 255})) << "where no pass drew";
    EXPECT_EQ(colour_at(2, 2), (Rgb{13, 0, 5}));
    EXPECT_EQ(colour_at(W - 1, H - 1), (Rgb{255, 255, 255}));
    for (const auto& [x, y] : {std::pair{-1, 5}, std::pair{W, 5}, std::pair{5, -1}, std::pair{5, H}}) {
        EXPECT_EQ(colour_at(x, y), (Rgb{0, 0, 0})) << x << ", " << y;
    }
    finish();
}

TEST_F(ReadbackOnWindow, TheWindowAtTheCornerReadsOnlyTheImage)
{
    run_pick_pass(kPaints);
    PickWindow window{};
    view.glReadPixels_color_B(0, 0, W, H, &window);
    int from_image = 0;
    for (int j = 0; j < 11; ++j) {
        for (int i = 0; i < 11; ++i) {
            const PickPixel entry = window[static_cast<size_t>(11 * j + i)];
            if (i < 5 || j < 5) {
                EXPECT_EQ(entry, (PickPixel{0, 0, 0})) << i << ", " << j;
            } else if (i < 8 && j < 8) {
                ++from_image;
                EXPECT_EQ(entry, (PickPixel{13, 0, 5})) << i << ", " << j;
            } else {
                ++from_image;
                EXPECT_EQ(entry, (PickPixel{255, 255, 255})) << i << ", " << j;
            }
        }
    }
    EXPECT_EQ(from_image, 36);
    // Around (40, 20): the block's right edge runs through the window.
    view.glReadPixels_color_B(40, 20, W, H, &window);
    EXPECT_EQ(window[60], (PickPixel{255, 255, 255}));
    EXPECT_EQ(window[59], (PickPixel{11, 1, 2}));
    view.glReadPixels_color_B(W + 4, H + 4, W, H, &window);
    EXPECT_EQ(window[0], (PickPixel{255, 255, 255})) << "the image's last texel";
    EXPECT_EQ(window[1], (PickPixel{0, 0, 0}));
    finish();
}

TEST_F(ReadbackOnWindow, DepthReadsTheSurfaceAndOneWhereNothingWasDrawn)
{
    run_pick_pass(kPaints);
    EXPECT_NEAR(depth_at(120, 120), 0.25f, 1.0f / 65535.0f);
    EXPECT_NEAR(depth_at(15, 15), 0.5f, 1.0f / 65535.0f);
    EXPECT_EQ(depth_at(200, 60), 1.0f) << "the cleared depth is exactly 1.0";
    // A right release up to 2 pixels outside the window reads no surface.
    for (const auto& [x, y] : {std::pair{-2, 120}, std::pair{W + 1, 120}, std::pair{120, H}}) {
        EXPECT_EQ(depth_at(x, y), 1.0f) << x << ", " << y;
    }
    finish();
}

TEST_F(ReadbackOnWindow, ImagesNoPassHasDrawnReadAsBackground)
{
    EXPECT_EQ(depth_at(50, 50), 1.0f);
    EXPECT_EQ(colour_at(50, 50), (Rgb{0, 0, 0}));
    run_pick_pass(kPaints);
    EXPECT_EQ(colour_at(15, 15), (Rgb{11, 1, 2}));
    // A resize makes the images anew: what was drawn into the old ones is gone.
    view.clear_for_window_resize();
    prepare_window();
    view.allocate_command_buffers();
    EXPECT_EQ(depth_at(120, 120), 1.0f);
    EXPECT_EQ(colour_at(15, 15), (Rgb{0, 0, 0}));
    finish();
}

// With synchronisation validation on, reads between picking passes raise no hazard; the same copy
// recorded without its barrier right after a pass does, which shows the check is awake.
class ReadbackWithSynchronisation : public ReadbackOnWindow {
protected:
    void SetUp() override
    {
        setenv("VK_LAYER_ENABLES", "VK_VALIDATION_FEATURE_ENABLE_SYNCHRONIZATION_VALIDATION_EXT", 1);
        ReadbackOnWindow::SetUp();
    }
    void TearDown() override { unsetenv("VK_LAYER_ENABLES"); }
};

TEST_F(ReadbackWithSynchronisation, ReadsBetweenPassesRaiseNoHazard)
{
    for (int round = 0; round < 2; ++round) {
        run_pick_pass(kPaints);
        EXPECT_EQ(colour_at(12, 12), (Rgb{11, 1, 2}));
        EXPECT_NEAR(depth_at(120, 120), 0.25f, 1.0f / 65535.0f);
        PickWindow window{};
        view.glReadPixels_color_B(100, 100, W, H, &window);
        EXPECT_EQ(window[60], (PickPixel{14, 0, 1}));
    }
    EXPECT_EQ(view.renderer.debug_error_count, 0u);

    // The control: a pass and a copy of its depth with nothing between them.
    RendererState& r = view.renderer;
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    ASSERT_TRUE(view.create_buffer_with_memory(
        64, VK_BUFFER_USAGE_TRANSFER_DST_BIT,
        VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT, buffer, memory));
    VkCommandBufferBeginInfo begin{};
    begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    vkBeginCommandBuffer(r.pick_cmd, &begin);
    record_cleared_pass(r.pick_cmd, kPaints);
    VkBufferImageCopy copy{};
    copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    copy.imageExtent = {4, 4, 1};
    vkCmdCopyImageToBuffer(r.pick_cmd, r.select_image.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, buffer, 1, &copy);
    vkEndCommandBuffer(r.pick_cmd);
    EXPECT_GT(view.renderer.debug_error_count, 0u) << "synchronisation validation is not on";
    vkDestroyBuffer(r.device, buffer, nullptr);
    vkFreeMemory(r.device, memory, nullptr);
    view.clear_all();
}

} // namespace
