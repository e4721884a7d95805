// Uploads of float arrays into the slots of the vertex-buffer table, and the steps that fill the
// slots derived from the models. A slot whose device-local memory the host can map (as on a
// software device) is written directly; otherwise the data goes through a staging buffer.
#include "view/zemri_view.h"

#include "model/parallel_memory.h"
#include "render/fatal_messages.h"
#include "render/vk_choosers.h"
#include "render/vk_created.h"

#include <functional>
#include <utility>

namespace {

// Bytes of facet_count records of record_bytes each.
VkDeviceSize records(int32_t facet_count, VkDeviceSize record_bytes)
{
    return facet_count > 0 ? static_cast<VkDeviceSize>(facet_count) * record_bytes : 0;
}

// Whether the host can write a memory type directly: mappable and coherent, so no flush is needed.
bool host_writable(const VkPhysicalDeviceMemoryProperties& properties, uint32_t type)
{
    constexpr VkMemoryPropertyFlags kHostWritable =
        VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    return type < properties.memoryTypeCount &&
           (properties.memoryTypes[type].propertyFlags & kHostWritable) == kHostWritable;
}

constexpr VkDeviceSize kDraftBytesPerFacet = 48;
constexpr VkDeviceSize kSectionBytesPerFacet = 24;
constexpr VkDeviceSize kSectionBaseLineBytes = 96;

// Whether the slot's device-local memory is host-visible and coherent, so that an upload can write
// it directly instead of through a staging buffer.
bool writes_directly(const RendererState& r, const GpuBuffer& slot)
{
    // The slot's memory type is the one it was allocated from: the same choice over the same bits.
    VkMemoryRequirements requirements{};
    vkGetBufferMemoryRequirements(r.device, slot.buffer, &requirements);
    const uint32_t type =
        choose_memory_type(r.memory_properties, requirements.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    return host_writable(r.memory_properties, type);
}

void write_slot_directly(CZemriView& view, const float* data, VkDeviceSize byte_count, bool filled, GpuBuffer& slot)
{
    RendererState& r = view.renderer;
    // A buffer that already held data may still be read by submitted work; a new one cannot be.
    // The next submission makes the host's writes to coherent memory visible to the device.
    if (filled)
        vkQueueWaitIdle(r.present_queue);
    void* mapped = nullptr;
    if (vkMapMemory(r.device, slot.memory, 0, VK_WHOLE_SIZE, 0, &mapped) != VK_SUCCESS)
        return view.fatal(fatal_messages::out_of_gpu_memory);
    // A new buffer's pages are written for the first time: they are asked for as huge pages, and
    // several threads take their faults, each in its own huge pages.
    if (!filled)
        advise_huge_pages(mapped, static_cast<size_t>(byte_count));
    copy_in_parallel(mapped, data, static_cast<size_t>(byte_count));
    vkUnmapMemory(r.device, slot.memory);
}

void upload_through_staging(CZemriView& view, const float* data, VkDeviceSize byte_count, GpuBuffer& slot)
{
    RendererState& r = view.renderer;
    GpuBuffer& staging = r.upload_staging;
    if (!view.create_buffer_with_memory(byte_count, VK_BUFFER_USAGE_TRANSFER_SRC_BIT,
                                        VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT,
                                        staging.buffer, staging.memory))
        return;
    void* mapped = nullptr;
    if (vkMapMemory(r.device, staging.memory, 0, VK_WHOLE_SIZE, 0, &mapped) != VK_SUCCESS)
        return view.fatal(fatal_messages::out_of_gpu_memory);
    copy_in_parallel(mapped, data, static_cast<size_t>(byte_count));
    vkUnmapMemory(r.device, staging.memory);
    view.copy_buffer_now(staging.buffer, slot.buffer, byte_count);
    // After a fatal path the device and the staging buffer are gone already.
    view.release_gpu_buffer(staging);
}

// A traced step that only makes sure a slot has a buffer of byte_count bytes; the GPU fills it.
void create_step(CZemriView& view, std::u16string_view step, std::u16string_view name,
                 std::u16string_view description, VkDeviceSize byte_count, VkBufferUsageFlags usage,
                 VertexBufferSlot slot)
{
    view.trace(TraceArrow::enter, step, name, description);
    view.prepare_vertex_buffer_upload_float(nullptr, byte_count, 0, usage, view.vertex_buffers[slot]);
    view.trace(TraceArrow::leave, step, name, description);
}

} // namespace

bool CZemriView::create_buffer_with_memory(VkDeviceSize size, VkBufferUsageFlags usage, VkMemoryPropertyFlags wanted,
                                           VkBuffer& buffer, VkDeviceMemory& memory)
{
    VkBufferCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    info.size = size;
    info.usage = usage;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    if (!vk_created(vkCreateBuffer(renderer.device, &info, nullptr, &buffer), buffer)) {
        fatal(fatal_messages::buffer_failed);
        return false;
    }
    VkMemoryRequirements requirements{};
    vkGetBufferMemoryRequirements(renderer.device, buffer, &requirements);
    const VkMemoryAllocateInfo allocate{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO, nullptr, requirements.size,
                                        choose_memory_type(renderer.memory_properties, requirements.memoryTypeBits, wanted)};
    if (!vk_created(vkAllocateMemory(renderer.device, &allocate, nullptr, &memory), memory)) {
        // The buffer may be a caller's local one, which the fatal path would not see.
        vkDestroyBuffer(renderer.device, buffer, nullptr);
        buffer = VK_NULL_HANDLE;
        fatal(fatal_messages::out_of_gpu_memory);
        return false;
    }
    vkBindBufferMemory(renderer.device, buffer, memory, 0);
    return true;
}

void CZemriView::prepare_vertex_buffer_upload_float(const float* data, VkDeviceSize byte_count, uint8_t upload,
                                                    VkBufferUsageFlags usage, GpuBuffer& slot)
{
    trace(TraceArrow::enter, u"4-4-float", u"prepare_vertex_buffer_upload_float", u"頂点バッファにデータをアップロード(float*用)");
    // Nothing to hold: an empty slot stays empty, and nothing may bind it. Before the renderer is up
    // there is no device to hold anything: the first paint builds every slot from the settings.
    if (byte_count == 0 || renderer.device == VK_NULL_HANDLE)
        return trace(TraceArrow::leave, u"4-4-float", u"prepare_vertex_buffer_upload_float",
                     u"頂点バッファにデータをアップロード(float*用)");
    RendererState& r = renderer;
    // A buffer too small for the new data is made again rather than overrun.
    if (!slot.empty() && slot.capacity < byte_count) {
        vkDeviceWaitIdle(r.device);
        release_gpu_buffer(slot);
    }

    const bool uploading = upload == 1 && data != nullptr;
    const bool filled = !slot.empty();
    if (!filled) {
        if (!create_buffer_with_memory(byte_count, usage, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, slot.buffer, slot.memory))
            return;
        slot.capacity = byte_count;
    }
    if (uploading) {
        if (r.direct_uploads && writes_directly(r, slot)) {
            write_slot_directly(*this, data, byte_count, filled, slot);
        } else {
            upload_through_staging(*this, data, byte_count, slot);
        }
    }
    trace(TraceArrow::leave, u"4-4-float", u"prepare_vertex_buffer_upload_float", u"頂点バッファにデータをアップロード(float*用)");
}

bool CZemriView::begin_one_time_commands(VkCommandBuffer& cmd)
{
    RendererState& r = renderer;
    VkCommandBufferAllocateInfo allocate{};
    allocate.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    allocate.commandPool = r.command_pool;
    allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    allocate.commandBufferCount = 1;
    cmd = VK_NULL_HANDLE;
    if (!vk_created(vkAllocateCommandBuffers(r.device, &allocate, &cmd), cmd))
        return false;
    VkCommandBufferBeginInfo begin{};
    begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    vkBeginCommandBuffer(cmd, &begin);
    return true;
}

bool CZemriView::run_one_time_commands(VkCommandBuffer& cmd, VkFence& fence,
                                       const std::function<void(VkCommandBuffer)>& record)
{
    RendererState& r = renderer;
    if (!begin_one_time_commands(cmd)) {
        fatal(fatal_messages::out_of_gpu_memory);
        return false;
    }
    record(cmd);
    vkEndCommandBuffer(cmd);

    VkFenceCreateInfo fence_info{};
    fence_info.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
    if (!vk_created(vkCreateFence(r.device, &fence_info, nullptr, &fence), fence)) {
        fatal(fatal_messages::sync_objects_failed);
        return false;
    }
    VkSubmitInfo submit{};
    submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submit.commandBufferCount = 1;
    submit.pCommandBuffers = &cmd;
    // Work that is not submitted would never signal its fence. A lost device takes the fatal
    // path, which releases the fence and, with the pool, the command buffer.
    if (vkQueueSubmit(r.present_queue, 1, &submit, fence) != VK_SUCCESS) {
        cmd = VK_NULL_HANDLE;
        end_on_lost_device();
        return false;
    }
    if (!wait_for_fence(fence)) {
        cmd = VK_NULL_HANDLE;
        return false;
    }
    vkDestroyFence(r.device, fence, nullptr);
    fence = VK_NULL_HANDLE;
    vkFreeCommandBuffers(r.device, r.command_pool, 1, &cmd);
    cmd = VK_NULL_HANDLE;
    return true;
}

// Copies now and waits for the copy. The barriers keep the copy after earlier reads of the
// destination and make it visible to the vertex input and the compute passes that follow.
void CZemriView::copy_buffer_now(VkBuffer source, VkBuffer destination, VkDeviceSize byte_count)
{
    RendererState& r = renderer;
    run_one_time_commands(r.upload_cmd, r.upload_fence, [&](VkCommandBuffer cmd) {
        constexpr VkPipelineStageFlags readers = VK_PIPELINE_STAGE_VERTEX_INPUT_BIT | VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT;
        vkCmdPipelineBarrier(cmd, readers, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr, 0, nullptr, 0, nullptr);
        const VkBufferCopy region{0, 0, byte_count};
        vkCmdCopyBuffer(cmd, source, destination, 1, &region);
        VkMemoryBarrier written{};
        written.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
        written.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
        written.dstAccessMask = VK_ACCESS_VERTEX_ATTRIBUTE_READ_BIT | VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_SHADER_WRITE_BIT;
        vkCmdPipelineBarrier(cmd, VK_PIPELINE_STAGE_TRANSFER_BIT, readers, 0, 1, &written, 0, nullptr, 0, nullptr);
    });
}

void CZemriView::upload_step(std::u16string_view step, std::u16string_view name, std::u16string_view description,
                             std::span<const float> values, VkBufferUsageFlags usage, VertexBufferSlot slot)
{
    trace(TraceArrow::enter, step, name, description);
    prepare_vertex_buffer_upload_float(values.data(), values.size_bytes(), 1, usage, vertex_buffers[slot]);
    trace(TraceArrow::leave, step, name, description);
}

void CZemriView::prepare_vertex_buffer_stl()
{
    upload_step(u"4-4", u"prepare_vertex_buffer_stl", u"頂点バッファの作成 (STL)", model_set.vertices,
                kUsageVertexStorage, VertexBufferSlot::stl);
}

void CZemriView::prepare_vertex_buffer_stl_draft()
{
    create_step(*this, u"4-4-F-1", u"prepare_vertex_buffer_stl_draft",
                u"頂点バッファの作成 (STL-勾配色) (バッファ作成とGPUメモリ取得のみ)",
                records(model_set.total_facet_count, kDraftBytesPerFacet), kUsageVertexStorage,
                VertexBufferSlot::stl_draft);
}

void CZemriView::prepare_vertex_buffer_stl_draft_inv()
{
    create_step(*this, u"4-4-F-2", u"prepare_vertex_buffer_stl_draft_inv",
                u"頂点バッファの作成 (STL-勾配色-inv) (バッファ作成とGPUメモリ取得のみ)",
                records(model_set.total_facet_count, kDraftBytesPerFacet), kUsageVertexStorage,
                VertexBufferSlot::stl_draft_inv);
}

void CZemriView::prepare_vertex_buffer_stl_pick_facet_A()
{
    upload_step(u"4-4-H-1", u"prepare_vertex_buffer_stl_pick_facet_A", u"頂点バッファの作成 (Pick_Facet_A)",
                model_set.pick_colour_a, kUsageVertex, VertexBufferSlot::stl_pick_facet_A);
}

void CZemriView::prepare_vertex_buffer_stl_pick_facet_B()
{
    upload_step(u"4-4-H-2", u"prepare_vertex_buffer_stl_pick_facet_B", u"頂点バッファの作成 (Pick_Facet_B)",
                model_set.pick_colour_b, kUsageVertex, VertexBufferSlot::stl_pick_facet_B);
}

void CZemriView::prepare_vertex_buffer_sectionLine_pick_facet_A()
{
    upload_step(u"4-4-H-3", u"prepare_vertex_buffer_sectionLine_pick_facet_A",
                u"頂点バッファの作成 (SectionLine_Pick_Facet_A)", model_set.section_pick_colour_a, kUsageVertex,
                VertexBufferSlot::sectionLine_pick_facet_A);
}

void CZemriView::prepare_vertex_buffer_sectionLine_pick_facet_B()
{
    upload_step(u"4-4-H-4", u"prepare_vertex_buffer_sectionLine_pick_facet_B",
                u"頂点バッファの作成 (SectionLine_Pick_Facet_B)", model_set.section_pick_colour_b, kUsageVertex,
                VertexBufferSlot::sectionLine_pick_facet_B);
}

void CZemriView::prepare_pick_colour_slots()
{
    if (model_set.model_count == 0)
        return;
    const std::pair<VertexBufferSlot, void (CZemriView::*)()> uploads[] = {
        {VertexBufferSlot::stl_pick_facet_A, &CZemriView::prepare_vertex_buffer_stl_pick_facet_A},
        {VertexBufferSlot::stl_pick_facet_B, &CZemriView::prepare_vertex_buffer_stl_pick_facet_B},
        {VertexBufferSlot::sectionLine_pick_facet_A, &CZemriView::prepare_vertex_buffer_sectionLine_pick_facet_A},
        {VertexBufferSlot::sectionLine_pick_facet_B, &CZemriView::prepare_vertex_buffer_sectionLine_pick_facet_B},
    };
    for (const auto& [slot, upload] : uploads) {
        if (vertex_buffers[slot].empty())
            (this->*upload)();
    }
}

void CZemriView::prepare_vertex_buffer_section_line()
{
    create_step(*this, u"4-4-I-1", u"prepare_vertex_buffer_section_line",
                u"頂点バッファの作成（断面線） (バッファ作成とGPUメモリ取得のみ)",
                records(model_set.total_facet_count, kSectionBytesPerFacet), kUsageVertexStorage,
                VertexBufferSlot::section_line);
}

void CZemriView::prepare_vertex_buffer_section_base_line_A()
{
    create_step(*this, u"4-4-I-3A", u"prepare_vertex_buffer_section_base_line_A",
                u"頂点バッファの作成（断面線-基準線） (バッファ作成とGPUメモリ取得のみ)", kSectionBaseLineBytes,
                kUsageVertex, VertexBufferSlot::section_base_line);
}
