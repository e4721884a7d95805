// The Vulkan objects of the view: the renderer's state record, the per-swapchain-image handles,
// the off-screen depth and select images, the vertex-buffer table and the font textures.
// Every handle starts null; a release happens only for a non-null handle and sets it back to null,
// so any clear function may run whatever was built before it.
#pragma once

#include "render/pipeline_builds.h"
#include "render/pipeline_recipe.h"
#include "shaders/shader_code.h"

#include <vulkan/vulkan.h>

#include <array>
#include <cstdint>
#include <vector>

// Pipelines in the instance table (indices 27 and 28 are never created).
inline constexpr int kPipelineCount = 52;
inline constexpr int kComputePipelineCount = 3;
inline constexpr int kFrameSlotCount = 2;
inline constexpr int kVertexBufferSlotCount = 34;
// Capacity of the layer and extension name lists.
inline constexpr int kNameListCapacity = 64;
// Swapchain images asked for before the surface's limits apply.
inline constexpr uint32_t kRequestedImageCount = 3;

// The push-constant range is visible to both stages, and every push names both.
inline constexpr VkShaderStageFlags kPushConstantStages = VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_COMPUTE_BIT;

// Indices of `compute_pipelines`.
enum ComputePipelineIndex : int32_t {
    compute_draft = 0,
    compute_draft_inv = 1,
    compute_section = 2,
};

// The handles kept per swapchain image.
struct SwapchainImageSlot {
    VkImage image = VK_NULL_HANDLE; // owned by the swapchain
    VkImageView image_view = VK_NULL_HANDLE;
    VkCommandBuffer command_buffer = VK_NULL_HANDLE;
    VkBuffer uniform_buffer = VK_NULL_HANDLE;
    VkDeviceMemory uniform_memory = VK_NULL_HANDLE;
    VkBuffer coordinate_uniform_buffer = VK_NULL_HANDLE;
    VkDeviceMemory coordinate_uniform_memory = VK_NULL_HANDLE;
    VkFramebuffer framebuffer = VK_NULL_HANDLE;
    VkDescriptorSet descriptor_set = VK_NULL_HANDLE;
};

// A window-sized image of the view that is not presented: the depth image and the select image.
struct OffscreenImage {
    VkFormat format_used = VK_FORMAT_UNDEFINED; // format of the current image
    VkImage image = VK_NULL_HANDLE;
    VkImageView view = VK_NULL_HANDLE;
    VkMemoryAllocateInfo alloc_info{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO, nullptr, 0, 0};
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkFormat format = VK_FORMAT_UNDEFINED; // format wanted, set by the view's constructor
    // The size of the current image, and whether a pass has drawn into it since it was made (the
    // pixel read-back copies only what a pass has drawn).
    VkExtent2D extent{0, 0};
    bool drawn = false;
};

// One entry of the vertex-buffer table. Empty when both handles are null.
struct GpuBuffer {
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    // Bytes the buffer was created with; an upload of more recreates it.
    VkDeviceSize capacity = 0;

    bool empty() const { return buffer == VK_NULL_HANDLE && memory == VK_NULL_HANDLE; }
};

// One slot of the vertex-buffer table per kind of geometry. Slots 6 and 7 are unused.
enum class VertexBufferSlot : int32_t {
    stl = 0,
    coordinate = 1,
    origin = 2,
    coordinate_text = 3,
    origin_text = 4,
    logo = 5,
    bounding = 8,
    stl_draft = 9,
    stl_draft_inv = 10,
    draft_gradationbar = 11,
    draft_gradationbar_text = 12,
    stl_pick_facet_A = 13,
    stl_pick_facet_B = 14,
    sectionLine_pick_facet_A = 15,
    sectionLine_pick_facet_B = 16,
    section_line = 17,
    section_picksurface = 18,
    section_base_line = 19,
    section_base_line_B_pick_file = 20,
    bounding_pick_file = 21,
    bounding_pick_facet_A = 22,
    bounding_pick_facet_B = 23,
    measure_point = 24,
    measure_line = 25,
    measure_surface = 26,
    measure_circle = 27,
    measure_select_line = 28,
    dimension_line = 29,
    dimension_label_fill = 30,
    dimension_frame = 31,
    dimension_letter = 32,
    dimension_text = 33,
};

// Buffer usages of the table: plain vertex data, and vertex data that the compute passes also
// read or write as storage buffers.
inline constexpr VkBufferUsageFlags kUsageVertex = VK_BUFFER_USAGE_TRANSFER_DST_BIT | VK_BUFFER_USAGE_VERTEX_BUFFER_BIT;
inline constexpr VkBufferUsageFlags kUsageVertexStorage =
    VK_BUFFER_USAGE_TRANSFER_DST_BIT | VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_VERTEX_BUFFER_BIT;
static_assert(kUsageVertex == 130 && kUsageVertexStorage == 162);

// The table of 34 vertex buffers, indexed by slot.
struct VertexBufferTable {
    std::array<GpuBuffer, kVertexBufferSlotCount> entries{};

    GpuBuffer& operator[](VertexBufferSlot slot) { return entries[static_cast<size_t>(slot)]; }
    const GpuBuffer& operator[](VertexBufferSlot slot) const { return entries[static_cast<size_t>(slot)]; }
};

// A sampled one-channel texture holding the bitmap of one font.
struct FontTexture {
    VkImage image = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkImageView view = VK_NULL_HANDLE;
    VkSampler sampler = VK_NULL_HANDLE;
};

struct RendererState {
    VkCommandPool command_pool = VK_NULL_HANDLE;
    VkCommandBuffer upload_cmd = VK_NULL_HANDLE; // the one-shot buffer of an upload, null between uploads
    // The staging buffer and the fence of an upload in progress, empty between uploads: a fatal
    // path during an upload releases them with everything else.
    GpuBuffer upload_staging;
    VkFence upload_fence = VK_NULL_HANDLE;
    // The fence and the pool of the chunks' descriptor sets of a compute pass in progress, null
    // between passes, released like the upload's by a fatal path during the pass.
    VkFence compute_fence = VK_NULL_HANDLE;
    VkDescriptorPool compute_chunk_pool = VK_NULL_HANDLE;
    // Uploads write host-visible device-local memory directly; off, they always go through staging.
    bool direct_uploads = true;
    VkCommandBuffer pick_cmd = VK_NULL_HANDLE;
    VkInstance instance = VK_NULL_HANDLE;
    VkPhysicalDevice physical_device = VK_NULL_HANDLE; // always the first enumerated
    VkDevice device = VK_NULL_HANDLE;
    VkSurfaceKHR surface = VK_NULL_HANDLE;
    VkPhysicalDeviceProperties gpu_properties{};
    VkPhysicalDeviceFeatures gpu_features{}; // all of them are enabled on the device
    uint32_t enabled_layer_count = 0;
    uint32_t instance_extension_count = 0;
    uint32_t device_extension_count = 0;
    const char* enabled_layer_names[kNameListCapacity]{};
    const char* instance_extension_names[kNameListCapacity]{};
    const char* device_extension_names[kNameListCapacity]{};

    // Surface and swapchain entry points.
    PFN_vkGetPhysicalDeviceSurfaceSupportKHR vkGetPhysicalDeviceSurfaceSupportKHR = nullptr;
    PFN_vkGetPhysicalDeviceSurfaceCapabilitiesKHR vkGetPhysicalDeviceSurfaceCapabilitiesKHR = nullptr;
    PFN_vkGetPhysicalDeviceSurfaceFormatsKHR vkGetPhysicalDeviceSurfaceFormatsKHR = nullptr;
    PFN_vkGetPhysicalDeviceSurfacePresentModesKHR vkGetPhysicalDeviceSurfacePresentModesKHR = nullptr;
    PFN_vkCreateSwapchainKHR vkCreateSwapchainKHR = nullptr;
    PFN_vkDestroySwapchainKHR vkDestroySwapchainKHR = nullptr;
    PFN_vkGetSwapchainImagesKHR vkGetSwapchainImagesKHR = nullptr;
    PFN_vkAcquireNextImageKHR vkAcquireNextImageKHR = nullptr;
    PFN_vkQueuePresentKHR vkQueuePresentKHR = nullptr;

    // Debug-utils entry points, fetched only with the debug switch.
    PFN_vkCreateDebugUtilsMessengerEXT vkCreateDebugUtilsMessengerEXT = nullptr;
    PFN_vkDestroyDebugUtilsMessengerEXT vkDestroyDebugUtilsMessengerEXT = nullptr;
    PFN_vkSubmitDebugUtilsMessageEXT vkSubmitDebugUtilsMessageEXT = nullptr;
    PFN_vkCmdBeginDebugUtilsLabelEXT vkCmdBeginDebugUtilsLabelEXT = nullptr;
    PFN_vkCmdEndDebugUtilsLabelEXT vkCmdEndDebugUtilsLabelEXT = nullptr;
    PFN_vkCmdInsertDebugUtilsLabelEXT vkCmdInsertDebugUtilsLabelEXT = nullptr;
    PFN_vkSetDebugUtilsObjectNameEXT vkSetDebugUtilsObjectNameEXT = nullptr;
    VkDebugUtilsMessengerEXT debug_messenger = VK_NULL_HANDLE;

    uint32_t queue_family_count = 0;
    std::vector<VkQueueFamilyProperties> queue_family_properties;
    uint32_t graphics_queue_family = 0; // used for graphics, compute and present
    uint32_t present_queue_family = 0;  // always equal to graphics_queue_family
    VkQueue graphics_queue = VK_NULL_HANDLE;
    VkQueue present_queue = VK_NULL_HANDLE; // the same handle
    VkFence frame_fences[kFrameSlotCount]{};
    VkSemaphore image_acquired[kFrameSlotCount]{};
    VkSemaphore draw_complete[kFrameSlotCount]{};
    int32_t frame_index = 0;
    VkFence pick_fence = VK_NULL_HANDLE;
    // How long one wait for a frame, pick or upload fence, or for an acquisition, lasts. A fence
    // that is not signalled by then is waited for again: a frame may take many seconds on a slow
    // device, and only a device that reports itself lost ends the work. At exit it bounds the
    // waits for the fences, so that a frame that never ends cannot hold the program.
    uint64_t fence_wait_nanoseconds = 5'000'000'000;
    // The fence wait itself (tests stand in a slow or a lost device).
    PFN_vkWaitForFences vkWaitForFences = ::vkWaitForFences;
    VkPhysicalDeviceMemoryProperties memory_properties{};
    VkFormat swapchain_format = VK_FORMAT_UNDEFINED;
    VkColorSpaceKHR colour_space = VK_COLOR_SPACE_SRGB_NONLINEAR_KHR;
    // The swapchain's real image count once a swapchain exists (it may hold more images than
    // asked for); the count asked for before.
    uint32_t swapchain_image_count = 0;
    // The image count asked for at every swapchain creation.
    uint32_t requested_image_count = 0;
    VkSwapchainKHR swapchain = VK_NULL_HANDLE;
    std::vector<SwapchainImageSlot> swapchain_images; // one per swapchain image
    uint32_t current_image = 0;
    VkPresentModeKHR present_mode = VK_PRESENT_MODE_MAILBOX_KHR;
    VkSurfaceCapabilitiesKHR surface_capabilities{};
    VkSurfaceTransformFlagBitsKHR pre_transform = static_cast<VkSurfaceTransformFlagBitsKHR>(0);
    VkCompositeAlphaFlagBitsKHR composite_alpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
    OffscreenImage depth;
    OffscreenImage select_image;
    VkRenderPass render_pass = VK_NULL_HANDLE;
    VkRenderPass select_render_pass = VK_NULL_HANDLE;
    VkFramebuffer select_framebuffer = VK_NULL_HANDLE;
    VkDescriptorPool descriptor_pool = VK_NULL_HANDLE;
    VkDescriptorSetLayout descriptor_set_layout = VK_NULL_HANDLE;
    VkPipelineLayout pipeline_layout = VK_NULL_HANDLE;
    VkPipelineCache pipeline_caches[kPipelineCount]{};
    VkPipeline pipelines[kPipelineCount]{};
    VkPipeline compute_pipelines[kComputePipelineCount]{};
    // While the pipelines are brought up, their creations wait here to be run together.
    bool batching_pipelines = false;
    std::vector<PendingPipeline> pending_pipelines;
    // The brought-up pipelines compiling on helper threads; each is waited for where it is first
    // needed, and all of them before the device goes.
    PipelineBuilds pipeline_builds;
    VkShaderModule shader_modules[kShaderModuleCount]{};

    // Bound to the storage bindings that have no model buffer (no model loaded, or a range the
    // device cannot address), so that no descriptor names a null buffer.
    GpuBuffer storage_placeholder;
    // Whether the descriptor sets hold the model's storage buffers; the compute passes run only then.
    bool storage_bindings_hold_models = false;
    // When not 0, no compute dispatch covers more facets than this (rounded down to whole work
    // groups); tests make small models run in chunks with it.
    uint32_t compute_chunk_facet_limit = 0;
    // Validation messages counted by the debug messenger (debug switch only).
    uint32_t debug_error_count = 0;
    uint32_t debug_warning_count = 0;
};
