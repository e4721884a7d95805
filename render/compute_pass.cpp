// The one way a compute pass runs, for the draft colours and the section lines alike: one command
// buffer for one-time submission holding the dispatches over all facets, bound to the first
// swapchain image's descriptor set; submitted alone with a fence of its own and waited for, so that
// the recording that follows sees complete results. Every image's set binds the same storage
// buffers and its uniform buffer holds the same draft parameters, so a dispatch per image would
// only write the same records again (five times over on lavapipe's five images).
//
// A model whose storage buffers pass the device's storage-buffer range is covered in chunks that
// each fit it: the image's own set binds the first chunk, and a copy of it per further chunk binds
// the storage buffers from that chunk's first facet. The programs index their buffers from the
// start of the bound range, so every chunk is computed as a small model would be.
#include "view/zemri_view.h"

#include "render/compute_chunks.h"

#include <vector>

namespace {

void memory_barrier(VkCommandBuffer cmd, VkPipelineStageFlags source_stages, VkAccessFlags source_access,
                    VkPipelineStageFlags destination_stages, VkAccessFlags destination_access)
{
    VkMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
    barrier.srcAccessMask = source_access;
    barrier.dstAccessMask = destination_access;
    vkCmdPipelineBarrier(cmd, source_stages, destination_stages, 0, 1, &barrier, 0, nullptr, 0, nullptr);
}

constexpr VkAccessFlags kShaderAccess = VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_SHADER_WRITE_BIT;

} // namespace

int64_t CZemriView::compute_chunk_facets() const
{
    const VkPhysicalDeviceLimits& limits = renderer.gpu_properties.limits;
    return ::compute_chunk_facets(limits.maxStorageBufferRange, limits.maxComputeWorkGroupCount[0],
                                  renderer.compute_chunk_facet_limit);
}

void CZemriView::run_compute_pass(ComputePipelineIndex pipeline, const PushConstants* push)
{
    RendererState& r = renderer;
    // No facets, no dispatch: the storage bindings then hold only the placeholder.
    if (!r.storage_bindings_hold_models || !pipeline_built(r.compute_pipelines[pipeline]) ||
        r.compute_pipelines[pipeline] == VK_NULL_HANDLE) {
        return;
    }
    const std::vector<ComputeChunk> chunks = plan_compute_chunks(model_set.total_facet_count, compute_chunk_facets());
    if (chunks.empty()) {
        return;
    }

    // The first image's set for the first chunk and a copy of it for every further chunk; the copies
    // live in a pool of the pass's own.
    if (r.swapchain_images.empty()) {
        return;
    }
    const size_t chunk_count = chunks.size();
    VkDescriptorPool& chunk_pool = r.compute_chunk_pool;
    if (chunk_count > 1) {
        chunk_pool = create_descriptor_pool(static_cast<uint32_t>(chunk_count - 1));
        if (chunk_pool == VK_NULL_HANDLE) {
            return;
        }
    }
    const VkDescriptorSet image_set = r.swapchain_images[0].descriptor_set;
    std::vector<VkDescriptorSet> sets{image_set};
    for (size_t c = 1; c < chunk_count; ++c) {
        sets.push_back(copy_descriptor_set_for_chunk(chunk_pool, image_set, chunks[c]));
    }

    VkCommandBuffer cmd = VK_NULL_HANDLE;
    const bool ran = run_one_time_commands(cmd, r.compute_fence, [&](VkCommandBuffer pass) {
        // Earlier frames read the results as vertices and earlier passes wrote them: both come first.
        memory_barrier(pass, VK_PIPELINE_STAGE_VERTEX_INPUT_BIT | VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT,
                       VK_ACCESS_SHADER_WRITE_BIT, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT, kShaderAccess);
        vkCmdBindPipeline(pass, VK_PIPELINE_BIND_POINT_COMPUTE, r.compute_pipelines[pipeline]);
        for (size_t c = 0; c < chunk_count; ++c) {
            vkCmdBindDescriptorSets(pass, VK_PIPELINE_BIND_POINT_COMPUTE, r.pipeline_layout, 0, 1, &sets[c], 0,
                                    nullptr);
            if (push != nullptr) {
                push_constants(pass, *push);
            }
            vkCmdDispatch(pass, compute_group_count(chunks[c].facet_count), 1, 1);
        }
        // The frames recorded next read the results as vertex attributes.
        memory_barrier(pass, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT, VK_ACCESS_SHADER_WRITE_BIT,
                       VK_PIPELINE_STAGE_VERTEX_INPUT_BIT, VK_ACCESS_VERTEX_ATTRIBUTE_READ_BIT);
    });
    // A pass that failed has taken the fatal path, which released the chunk pool with the rest.
    if (!ran) {
        return;
    }
    if (chunk_pool != VK_NULL_HANDLE) {
        vkDestroyDescriptorPool(r.device, chunk_pool, nullptr);
        chunk_pool = VK_NULL_HANDLE;
    }
}
