// The two single-subpass render passes: the normal pass into the swapchain images and the select
// pass into the off-screen select image. Both clear colour and depth.
#include "view/zemri_view.h"

#include "render/fatal_messages.h"
#include "render/vk_created.h"

namespace {

// One colour and one depth attachment, one subpass, the two external dependencies.
VkResult create_render_pass(VkDevice device, VkFormat colour_format, VkImageLayout colour_final_layout,
                            VkFormat depth_format, VkRenderPass* pass)
{
    // Both attachments are cleared on load and stored; stencil is ignored. An undefined initial
    // layout lets the driver discard earlier contents, which the clear makes harmless.
    VkAttachmentDescription attachments[2]{};
    attachments[0].format = colour_format;
    attachments[0].samples = VK_SAMPLE_COUNT_1_BIT;
    attachments[0].loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
    attachments[0].storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachments[0].stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    attachments[0].stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    attachments[0].initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    attachments[0].finalLayout = colour_final_layout;
    // The depth attachment copies the colour settings and then changes only its format and final
    // layout, so it is cleared and stored the same way.
    attachments[1] = attachments[0];
    attachments[1].format = depth_format;
    attachments[1].finalLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;

    // Attachment 0 is colour and 1 is depth, matching the order of the clear values given when a
    // pass begins.
    const VkAttachmentReference colour_ref{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    const VkAttachmentReference depth_ref{1, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL};
    VkSubpassDescription subpass{};
    subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    subpass.colorAttachmentCount = 1;
    subpass.pColorAttachments = &colour_ref;
    subpass.pDepthStencilAttachment = &depth_ref;

    constexpr VkPipelineStageFlags fragment_tests =
        VK_PIPELINE_STAGE_EARLY_FRAGMENT_TESTS_BIT | VK_PIPELINE_STAGE_LATE_FRAGMENT_TESTS_BIT;
    // Makes the depth writes of earlier work finish before this subpass's depth tests read or
    // write depth.
    VkSubpassDependency dependencies[2]{};
    dependencies[0].srcSubpass = VK_SUBPASS_EXTERNAL;
    dependencies[0].dstSubpass = 0;
    dependencies[0].srcStageMask = fragment_tests;
    dependencies[0].dstStageMask = fragment_tests;
    dependencies[0].srcAccessMask = VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
    dependencies[0].dstAccessMask =
        VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_READ_BIT | VK_ACCESS_DEPTH_STENCIL_ATTACHMENT_WRITE_BIT;
    // With no source access this only waits for earlier colour output before the colour attachment
    // is read or written, which also orders the layout change from undefined.
    dependencies[1].srcSubpass = VK_SUBPASS_EXTERNAL;
    dependencies[1].dstSubpass = 0;
    dependencies[1].srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    dependencies[1].dstStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    dependencies[1].srcAccessMask = 0;
    dependencies[1].dstAccessMask = VK_ACCESS_COLOR_ATTACHMENT_READ_BIT | VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;

    VkRenderPassCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO;
    info.attachmentCount = 2;
    info.pAttachments = attachments;
    info.subpassCount = 1;
    info.pSubpasses = &subpass;
    info.dependencyCount = 2;
    info.pDependencies = dependencies;
    return vkCreateRenderPass(device, &info, nullptr, pass);
}

} // namespace

// Makes the normal pass, whose colour ends ready to present, then the select pass. When vk_created
// rejects a result, fatal is called and nothing after it is made.
void CZemriView::vk_init_render_pass()
{
    trace(TraceArrow::enter, u"35-3", u"vk_init_render_pass", u"レンダーパスの作成");
    RendererState& r = renderer;
    if (!vk_created(create_render_pass(r.device, r.swapchain_format, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR, r.depth.format,
                                       &r.render_pass),
                    r.render_pass))
        return fatal(fatal_messages::render_pass_failed);
    // The select pass draws into the select image in its own format and leaves it ready to be
    // copied out by the pixel read-back.
    if (!vk_created(create_render_pass(r.device, r.select_image.format, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL,
                                       r.depth.format, &r.select_render_pass),
                    r.select_render_pass))
        return fatal(fatal_messages::render_pass_failed);
    trace(TraceArrow::leave, u"35-3", u"vk_init_render_pass", u"レンダーパスの作成");
}
