// The one descriptor-set layout and pipeline layout, the descriptor pool and the per-image sets,
// and the framebuffers of the normal and the select pass.
#include "view/zemri_view.h"

#include "render/compute_chunks.h"
#include "render/fatal_messages.h"
#include "render/vk_choosers.h"
#include "render/vk_created.h"

#include <algorithm>
#include <array>

namespace {

// One entry per binding of the single set layout; kBindings, the layout bindings and the pool
// sizes all take their length from it.
constexpr uint32_t kBindingCount = 9;
// Bytes per facet of the storage bindings 5 to 8: facets, draft colours, inverse draft colours,
// section segments.
constexpr uint32_t kFacetRecordBytes = 72;
constexpr uint32_t kDraftRecordBytes = 48;
constexpr uint32_t kSectionRecordBytes = 24;
// The placeholder holds one facet record.
constexpr VkDeviceSize kPlaceholderBytes = kFacetRecordBytes;

struct BindingSpec {
    VkDescriptorType type;
    VkShaderStageFlags stages;
};

// Indexed by binding number: 0 and 1 uniform blocks, 2 to 4 fragment samplers, 5 to 8 compute
// storage. write_of and the pool sizes read types from here, so reordering changes what every set
// holds.
constexpr std::array<BindingSpec, kBindingCount> kBindings = {{
    {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_COMPUTE_BIT},
    {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, VK_SHADER_STAGE_VERTEX_BIT},
    {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, VK_SHADER_STAGE_FRAGMENT_BIT},
    {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, VK_SHADER_STAGE_FRAGMENT_BIT},
    {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, VK_SHADER_STAGE_FRAGMENT_BIT},
    {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, VK_SHADER_STAGE_COMPUTE_BIT},
    {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, VK_SHADER_STAGE_COMPUTE_BIT},
    {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, VK_SHADER_STAGE_COMPUTE_BIT},
    {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, VK_SHADER_STAGE_COMPUTE_BIT},
}};

// Pairs a storage binding with its vertex buffer and its bytes per facet, used both for the
// capacity check and for chunk offsets.
struct StorageBinding {
    VertexBufferSlot slot;
    uint32_t record_bytes;
};

// Entry i is written to binding kFirstStorageBinding + i: facets at 5, draft colours at 6, inverse
// draft colours at 7, section segments at 8.
constexpr std::array<StorageBinding, 4> kStorageBindings = {{
    {VertexBufferSlot::stl, kFacetRecordBytes},
    {VertexBufferSlot::stl_draft, kDraftRecordBytes},
    {VertexBufferSlot::stl_draft_inv, kDraftRecordBytes},
    {VertexBufferSlot::section_line, kSectionRecordBytes},
}};
constexpr uint32_t kFirstStorageBinding = 5;

// The type comes from kBindings, so binding must be below kBindingCount. The write keeps the info
// pointers, so what they point at must outlive the update call.
VkWriteDescriptorSet write_of(VkDescriptorSet set, uint32_t binding, const VkDescriptorBufferInfo* buffer,
                              const VkDescriptorImageInfo* image)
{
    VkWriteDescriptorSet write{};
    write.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
    write.dstSet = set;
    write.dstBinding = binding;
    write.descriptorCount = 1;
    write.descriptorType = kBindings[binding].type;
    write.pBufferInfo = buffer;
    write.pImageInfo = image;
    return write;
}

} // namespace

void CZemriView::vk_init_descriptor_set_layout()
{
    trace(TraceArrow::enter, u"35-1", u"vk_init_descriptor_set_layout", u"ディスクリプタ・セット・レイアウトの作成");
    std::array<VkDescriptorSetLayoutBinding, kBindingCount> bindings{};
    for (uint32_t i = 0; i < kBindingCount; ++i)
        bindings[i] = VkDescriptorSetLayoutBinding{i, kBindings[i].type, 1, kBindings[i].stages, nullptr};
    VkDescriptorSetLayoutCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
    info.bindingCount = kBindingCount;
    info.pBindings = bindings.data();
    renderer.descriptor_set_layout = VK_NULL_HANDLE;
    if (!vk_created(vkCreateDescriptorSetLayout(renderer.device, &info, nullptr, &renderer.descriptor_set_layout),
                    renderer.descriptor_set_layout))
        return fatal(fatal_messages::layout_failed);
    trace(TraceArrow::leave, u"35-1", u"vk_init_descriptor_set_layout", u"ディスクリプタ・セット・レイアウトの作成");
}

void CZemriView::vk_init_pipeline_layout()
{
    trace(TraceArrow::enter, u"35-2", u"vk_init_pipeline_layout", u"パイプライン・レイアウトの作成");
    // Covers the whole PushConstants struct from offset 0; the layout reads descriptor_set_layout,
    // so vk_init_descriptor_set_layout must run first.
    const VkPushConstantRange range{kPushConstantStages, 0, sizeof(PushConstants)};
    VkPipelineLayoutCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
    info.setLayoutCount = 1;
    info.pSetLayouts = &renderer.descriptor_set_layout;
    info.pushConstantRangeCount = 1;
    info.pPushConstantRanges = &range;
    renderer.pipeline_layout = VK_NULL_HANDLE;
    if (!vk_created(vkCreatePipelineLayout(renderer.device, &info, nullptr, &renderer.pipeline_layout),
                    renderer.pipeline_layout))
        return fatal(fatal_messages::layout_failed);
    trace(TraceArrow::leave, u"35-2", u"vk_init_pipeline_layout", u"パイプライン・レイアウトの作成");
}

void CZemriView::vk_prepare_descriptor_pool()
{
    trace(TraceArrow::enter, u"4-9", u"vk_prepare_descriptor_pool", u"ディスクリプタ・プールの作成");
    // One set per swapchain image; a compute pass allocates its chunk sets from a pool of its own.
    renderer.descriptor_pool = create_descriptor_pool(renderer.swapchain_image_count);
    if (renderer.descriptor_pool == VK_NULL_HANDLE)
        return;
    trace(TraceArrow::leave, u"4-9", u"vk_prepare_descriptor_pool", u"ディスクリプタ・プールの作成");
}

void CZemriView::vk_prepare_descriptor_set()
{
    trace(TraceArrow::enter, u"4-10", u"vk_prepare_descriptor_set", u"ディスクリプタ・セットの作成、更新");
    RendererState& r = renderer;

    // Bindings 5 to 8 hold the model's buffers once they all exist, each from the first facet over
    // as many facets as one compute dispatch covers (every facet unless the model passes the
    // device's storage range). Without a model they hold the placeholder.
    const int64_t facets = model_set.total_facet_count;
    bool hold_models = facets > 0;
    for (const auto& binding : kStorageBindings) {
        const GpuBuffer& buffer = vertex_buffers[binding.slot];
        // All four buffers must exist and hold every facet: 1,000 facets need 72,000 bytes of
        // facets, 48,000 in each draft colour buffer and 24,000 of section segments. One short
        // buffer sends all four bindings to the placeholder.
        hold_models = hold_models && !buffer.empty() &&
                      buffer.capacity >= static_cast<VkDeviceSize>(facets) * binding.record_bytes;
    }
    // run_compute_pass reads this flag and dispatches nothing while the placeholder is bound.
    r.storage_bindings_hold_models = hold_models;
    if (!hold_models)
        create_storage_placeholder();

    std::array<VkDescriptorImageInfo, kFontCount> fonts{};
    for (int i = 0; i < kFontCount; ++i)
        fonts[i] = VkDescriptorImageInfo{font_textures[i].sampler, font_textures[i].view,
                                         VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};

    // Needs the pool from vk_prepare_descriptor_pool and each slot's uniform buffers; a failed
    // allocation leaves this and later images without a set.
    for (uint32_t i = 0; i < r.swapchain_image_count; ++i) {
        SwapchainImageSlot& slot = r.swapchain_images[i];
        slot.descriptor_set = allocate_descriptor_set(r.descriptor_pool);
        if (slot.descriptor_set == VK_NULL_HANDLE)
            return;

        const VkDescriptorBufferInfo uniform{slot.uniform_buffer, 0, sizeof(ubo)};
        const VkDescriptorBufferInfo coordinate{slot.coordinate_uniform_buffer, 0, sizeof(ubo_coordinate)};
        // One update covers bindings 0 to 4, so the fonts must fill bindings 2 to 4 exactly or
        // some writes stay empty.
        std::array<VkWriteDescriptorSet, kFirstStorageBinding> writes{};
        writes[0] = write_of(slot.descriptor_set, 0, &uniform, nullptr);
        writes[1] = write_of(slot.descriptor_set, 1, &coordinate, nullptr);
        for (uint32_t f = 0; f < kFontCount; ++f)
            writes[2 + f] = write_of(slot.descriptor_set, 2 + f, nullptr, &fonts[f]);
        vkUpdateDescriptorSets(r.device, kFirstStorageBinding, writes.data(), 0, nullptr);
        // Only the first chunk is bound: with 3,000,000 facets and chunks of 1,863,680 it covers
        // facets 0 to 1,863,679, and run_compute_pass copies this set for the rest. A count of 0
        // binds the placeholder.
        write_storage_bindings(slot.descriptor_set, 0, hold_models ? std::min<int64_t>(facets, compute_chunk_facets()) : 0);
    }
    trace(TraceArrow::leave, u"4-10", u"vk_prepare_descriptor_set", u"ディスクリプタ・セットの作成、更新");
}

VkDescriptorSet CZemriView::allocate_descriptor_set(VkDescriptorPool pool)
{
    VkDescriptorSetAllocateInfo allocate{};
    allocate.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
    allocate.descriptorPool = pool;
    allocate.descriptorSetCount = 1;
    allocate.pSetLayouts = &renderer.descriptor_set_layout;
    VkDescriptorSet set = VK_NULL_HANDLE;
    // On failure fatal is reported and a null set returned for the caller to check.
    if (!vk_created(vkAllocateDescriptorSets(renderer.device, &allocate, &set), set)) {
        fatal(fatal_messages::descriptor_failed);
        return VK_NULL_HANDLE;
    }
    return set;
}

void CZemriView::write_storage_bindings(VkDescriptorSet set, int64_t first_facet, int64_t facet_count)
{
    // The infos sit in their own array because each write points into it, so they must live until
    // the single update below.
    std::array<VkDescriptorBufferInfo, kStorageBindings.size()> storage{};
    std::array<VkWriteDescriptorSet, kStorageBindings.size()> writes{};
    for (size_t i = 0; i < kStorageBindings.size(); ++i) {
        const auto& binding = kStorageBindings[i];
        // Offset and range scale by record size: the chunk at 2,048 with 904 facets binds facets
        // from 147,456 over 65,088 bytes, draft colours from 98,304 over 43,392, section segments
        // from 49,152 over 21,696. Without facets all four bindings share the placeholder.
        storage[i] = facet_count > 0
                         ? VkDescriptorBufferInfo{vertex_buffers[binding.slot].buffer,
                                                  static_cast<VkDeviceSize>(first_facet) * binding.record_bytes,
                                                  static_cast<VkDeviceSize>(facet_count) * binding.record_bytes}
                         : VkDescriptorBufferInfo{renderer.storage_placeholder.buffer, 0, kPlaceholderBytes};
        writes[i] = write_of(set, kFirstStorageBinding + static_cast<uint32_t>(i), &storage[i], nullptr);
    }
    vkUpdateDescriptorSets(renderer.device, static_cast<uint32_t>(writes.size()), writes.data(), 0, nullptr);
}

VkDescriptorPool CZemriView::create_descriptor_pool(uint32_t set_count)
{
    // Each binding adds set_count descriptors of its type and Vulkan totals repeated types, so
    // three sets give 6 uniform blocks, 9 image samplers and 12 storage buffers.
    std::array<VkDescriptorPoolSize, kBindingCount> sizes{};
    for (uint32_t i = 0; i < kBindingCount; ++i)
        sizes[i] = VkDescriptorPoolSize{kBindings[i].type, set_count};
    VkDescriptorPoolCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
    // No free flag: sets are released only with the pool, as run_compute_pass does with its chunk
    // pool.
    info.maxSets = set_count;
    info.poolSizeCount = kBindingCount;
    info.pPoolSizes = sizes.data();
    VkDescriptorPool pool = VK_NULL_HANDLE;
    if (!vk_created(vkCreateDescriptorPool(renderer.device, &info, nullptr, &pool), pool)) {
        fatal(fatal_messages::descriptor_failed);
        return VK_NULL_HANDLE;
    }
    return pool;
}

VkDescriptorSet CZemriView::copy_descriptor_set_for_chunk(VkDescriptorPool pool, VkDescriptorSet image_set,
                                                          const ComputeChunk& chunk)
{
    const VkDescriptorSet set = allocate_descriptor_set(pool);
    if (set == VK_NULL_HANDLE)
        return VK_NULL_HANDLE;
    // The uniform blocks and fonts as the image's own set has them; the storage at the chunk.
    std::array<VkCopyDescriptorSet, kFirstStorageBinding> copies{};
    // One descriptor per binding from 0 to 4, so uniform blocks and fonts stay those of image 0's
    // set; storage is written fresh at the chunk below.
    for (uint32_t b = 0; b < kFirstStorageBinding; ++b)
        copies[b] = VkCopyDescriptorSet{VK_STRUCTURE_TYPE_COPY_DESCRIPTOR_SET, nullptr, image_set, b, 0, set, b, 0, 1};
    vkUpdateDescriptorSets(renderer.device, 0, nullptr, kFirstStorageBinding, copies.data());
    write_storage_bindings(set, chunk.first_facet, chunk.facet_count);
    return set;
}

void CZemriView::create_storage_placeholder()
{
    GpuBuffer& placeholder = renderer.storage_placeholder;
    // Made once; later calls without a model reuse it.
    if (!placeholder.empty())
        return;
    VkBufferCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    // Sized at the largest record, 72 bytes, so its range covers one record of any storage
    // binding.
    info.size = kPlaceholderBytes;
    info.usage = VK_BUFFER_USAGE_STORAGE_BUFFER_BIT;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    if (!vk_created(vkCreateBuffer(renderer.device, &info, nullptr, &placeholder.buffer), placeholder.buffer))
        return fatal(fatal_messages::buffer_failed);
    VkMemoryRequirements requirements{};
    vkGetBufferMemoryRequirements(renderer.device, placeholder.buffer, &requirements);
    const VkMemoryAllocateInfo allocate{
        VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO, nullptr, requirements.size,
        choose_memory_type(renderer.memory_properties, requirements.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT)};
    if (!vk_created(vkAllocateMemory(renderer.device, &allocate, nullptr, &placeholder.memory), placeholder.memory))
        return fatal(fatal_messages::out_of_gpu_memory);
    vkBindBufferMemory(renderer.device, placeholder.buffer, placeholder.memory, 0);
    placeholder.capacity = kPlaceholderBytes;
}

void CZemriView::prepare_framebuffers()
{
    trace(TraceArrow::enter, u"4-11", u"prepare_framebuffers", u"フレームバッファの作成");
    // One framebuffer per image, all sharing the one depth view, so the render pass, image views
    // and depth image must exist first.
    for (uint32_t i = 0; i < renderer.swapchain_image_count; ++i) {
        SwapchainImageSlot& slot = renderer.swapchain_images[i];
        if (!create_framebuffer(renderer.render_pass, slot.image_view, slot.framebuffer))
            return fatal(fatal_messages::framebuffer_failed);
    }
    trace(TraceArrow::leave, u"4-11", u"prepare_framebuffers", u"フレームバッファの作成");
}

void CZemriView::prepare_framebuffers_select_mode()
{
    trace(TraceArrow::enter, u"4-11-B", u"prepare_framebuffers_select_mode", u"フレームバッファの作成 (セレクトモード)");
    // The select pass draws into its own colour image but shares the normal pass's depth view.
    if (!create_framebuffer(renderer.select_render_pass, renderer.select_image.view, renderer.select_framebuffer))
        return fatal(fatal_messages::framebuffer_failed);
    trace(TraceArrow::leave, u"4-11-B", u"prepare_framebuffers_select_mode", u"フレームバッファの作成 (セレクトモード)");
}

bool CZemriView::create_framebuffer(VkRenderPass pass, VkImageView colour, VkFramebuffer& framebuffer)
{
    // Colour at attachment 0, depth at 1; both render passes must declare attachments in that
    // order.
    const VkImageView attachments[2] = {colour, renderer.depth.view};
    VkFramebufferCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
    info.renderPass = pass;
    info.attachmentCount = 2;
    info.pAttachments = attachments;
    // Sized to the window; Vulkan needs both views to be at least this large.
    info.width = static_cast<uint32_t>(nav.window_width);
    info.height = static_cast<uint32_t>(nav.window_height);
    info.layers = 1;
    return vk_created(vkCreateFramebuffer(renderer.device, &info, nullptr, &framebuffer), framebuffer);
}
