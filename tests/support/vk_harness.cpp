/*
 * Gives the GPU tests a headless Vulkan device under the validation layer, with the error messages
 * the layer reports kept on the context. init creates the instance, messenger, device, queue and
 * command pool, and every later call needs it to have succeeded. The create functions build
 * buffers, textures, one shared descriptor layout, pipelines and offscreen targets, and record
 * each handle in a member list that the destructor frees in dependency order. dispatch, render and
 * texture uploads all go through run_commands, which records one command buffer, submits it and
 * waits on a fence before returning. Because of that wait, host-visible results can be read as
 * soon as a call returns.
 */
#include "tests/support/vk_harness.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kValidationLayer = "VK_LAYER_KHRONOS_validation";
// Used as the fence timeout, so run_commands waits for as long as the queue takes.
constexpr uint64_t kNoTimeout = UINT64_MAX;

// Descriptor types of the shared set layout, binding by binding.
struct BindingShape {
    VkDescriptorType type;
    VkShaderStageFlags stages;
};
// The index in this table is the binding number. Binding 0 is a uniform buffer for vertex and
// compute, 1 a uniform buffer for vertex, 2 to 4 combined image samplers for fragment, and 5 to 8
// storage buffers for compute.
constexpr BindingShape kBindings[] = {
    {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_COMPUTE_BIT},
    {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, VK_SHADER_STAGE_VERTEX_BIT},
    {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, VK_SHADER_STAGE_FRAGMENT_BIT},
    {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, VK_SHADER_STAGE_FRAGMENT_BIT},
    {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, VK_SHADER_STAGE_FRAGMENT_BIT},
    {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, VK_SHADER_STAGE_COMPUTE_BIT},
    {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, VK_SHADER_STAGE_COMPUTE_BIT},
    {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, VK_SHADER_STAGE_COMPUTE_BIT},
    {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, VK_SHADER_STAGE_COMPUTE_BIT},
};
constexpr uint32_t kBindingCount = sizeof(kBindings) / sizeof(kBindings[0]);

// The byte size of one texel, used only to size readback buffers. Formats not named here are taken
// as four bytes.
uint32_t texel_size(VkFormat format) {
    switch (format) {
    case VK_FORMAT_R32G32B32A32_SFLOAT:
        return 16;
    case VK_FORMAT_R8_UNORM:
        return 1;
    default:
        return 4;
    }
}

void image_barrier(VkCommandBuffer cmd, VkImage image, VkImageLayout from, VkImageLayout to, VkAccessFlags src_access,
                   VkAccessFlags dst_access, VkPipelineStageFlags src_stage, VkPipelineStageFlags dst_stage) {
    VkImageMemoryBarrier barrier{};
    barrier.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
    barrier.srcAccessMask = src_access;
    barrier.dstAccessMask = dst_access;
    barrier.oldLayout = from;
    barrier.newLayout = to;
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = image;
    // One mip level and one array layer of the colour aspect, which is all the images made here
    // have.
    barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    vkCmdPipelineBarrier(cmd, src_stage, dst_stage, 0, 0, nullptr, 0, nullptr, 1, &barrier);
}

} // namespace

VKAPI_ATTR VkBool32 VKAPI_CALL VkTestContext::on_message(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                                         VkDebugUtilsMessageTypeFlagsEXT,
                                                         const VkDebugUtilsMessengerCallbackDataEXT* data, void* self) {
    // With the variable set, every message is printed, whatever its severity. Only errors are
    // collected.
    if (std::getenv("ZEMRI_VK_MESSAGES")) {
        std::fprintf(stderr, "[vk] %s\n", data->pMessage ? data->pMessage : "");
    }
    if (severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT) {
        // pUserData was set to the context in init, so self is the context that owns errors_.
        static_cast<VkTestContext*>(self)->errors_.push_back(data->pMessage ? data->pMessage : "(no text)");
    }
    // Returning VK_FALSE tells the layer not to abort the call that produced the message.
    return VK_FALSE;
}

bool VkTestContext::fail(const std::string& what) {
    // Stores the reason and returns false, so callers can end a step with a single return
    // fail(...).
    failure_ = what;
    return false;
}

bool VkTestContext::init(const VkTestOptions& options) {
    VkApplicationInfo app{};
    app.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    app.pApplicationName = "zemri gpu test";
    // GPU-assisted validation needs Vulkan 1.1; the programs themselves target 1.0.
    app.apiVersion = options.gpu_assisted_validation ? VK_API_VERSION_1_1 : VK_API_VERSION_1_0;

    VkDebugUtilsMessengerCreateInfoEXT messenger_info{};

    messenger_info.sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT;
    messenger_info.messageSeverity =
        VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT |
        VK_DEBUG_UTILS_MESSAGE_SEVERITY_INFO_BIT_EXT;
    messenger_info.messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT |
                                 VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT |
                                 VK_DEBUG_UTILS_MESSAGE_TYPE_PERFORMANCE_BIT_EXT;
    messenger_info.pfnUserCallback = &VkTestContext::on_message;
    messenger_info.pUserData = this;

    const VkValidationFeatureEnableEXT gpu_assisted = VK_VALIDATION_FEATURE_ENABLE_GPU_ASSISTED_EXT;
    VkValidationFeaturesEXT features{};
    features.sType = VK_STRUCTURE_TYPE_VALIDATION_FEATURES_EXT;
    features.enabledValidationFeatureCount = 1;
    features.pEnabledValidationFeatures = &gpu_assisted;
    // With GPU-assisted validation, the features struct leads the chain and the messenger info
    // follows it, so both reach vkCreateInstance.
    features.pNext = &messenger_info;

    const char* layers[] = {kValidationLayer};
    const char* extensions[] = {VK_EXT_DEBUG_UTILS_EXTENSION_NAME};
    VkInstanceCreateInfo instance_info{};
    instance_info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    // Chaining the messenger info into instance creation also routes messages from
    // vkCreateInstance and vkDestroyInstance to on_message. The messenger created below covers the
    // rest of the instance's life.
    instance_info.pNext = options.gpu_assisted_validation ? static_cast<const void*>(&features)
                                                          : static_cast<const void*>(&messenger_info);
    instance_info.pApplicationInfo = &app;
    instance_info.enabledLayerCount = 1;
    instance_info.ppEnabledLayerNames = layers;
    instance_info.enabledExtensionCount = 1;
    instance_info.ppEnabledExtensionNames = extensions;
    if (vkCreateInstance(&instance_info, nullptr, &instance_) != VK_SUCCESS) {
        return fail("vkCreateInstance with the validation layer failed");
    }
    auto create_messenger = reinterpret_cast<PFN_vkCreateDebugUtilsMessengerEXT>(
        vkGetInstanceProcAddr(instance_, "vkCreateDebugUtilsMessengerEXT"));
    if (!create_messenger || create_messenger(instance_, &messenger_info, nullptr, &messenger_) != VK_SUCCESS) {
        return fail("no debug messenger");
    }

    // Asking for a single device and accepting VK_INCOMPLETE takes the first physical device the
    // loader lists.
    uint32_t count = 1;
    VkResult result = vkEnumeratePhysicalDevices(instance_, &count, &physical_device_);
    if ((result != VK_SUCCESS && result != VK_INCOMPLETE) || count == 0) {
        return fail("no physical device");
    }

    uint32_t family_count = 0;
    vkGetPhysicalDeviceQueueFamilyProperties(physical_device_, &family_count, nullptr);
    std::vector<VkQueueFamilyProperties> families(family_count);
    vkGetPhysicalDeviceQueueFamilyProperties(physical_device_, &family_count, families.data());
    const VkQueueFlags wanted = VK_QUEUE_GRAPHICS_BIT | VK_QUEUE_COMPUTE_BIT;
    // The first family that has both graphics and compute is taken, so one queue serves draws,
    // dispatches and copies.
    auto family = std::find_if(families.begin(), families.end(),
                               [&](const VkQueueFamilyProperties& f) { return (f.queueFlags & wanted) == wanted; });
    if (family == families.end()) {
        return fail("no queue family with graphics and compute");
    }
    queue_family_ = static_cast<uint32_t>(family - families.begin());

    // Every feature the device reports, as the renderer enables them.
    VkPhysicalDeviceFeatures device_features{};
    vkGetPhysicalDeviceFeatures(physical_device_, &device_features);
    // All other reported features stay enabled. Only robust buffer access can be turned off, so
    // that out-of-range accesses are not masked from the tests.
    if (!options.robust_buffer_access) {
        device_features.robustBufferAccess = VK_FALSE;
    }
    const float priority = 1.0f;
    VkDeviceQueueCreateInfo queue_info{};
    queue_info.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
    queue_info.queueFamilyIndex = queue_family_;
    queue_info.queueCount = 1;
    queue_info.pQueuePriorities = &priority;
    VkDeviceCreateInfo device_info{};
    device_info.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
    device_info.queueCreateInfoCount = 1;
    device_info.pQueueCreateInfos = &queue_info;
    device_info.pEnabledFeatures = &device_features;
    if (vkCreateDevice(physical_device_, &device_info, nullptr, &device_) != VK_SUCCESS) {
        return fail("vkCreateDevice failed");
    }
    vkGetDeviceQueue(device_, queue_family_, 0, &queue_);

    VkCommandPoolCreateInfo pool_info{};

    pool_info.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
    // The transient flag suits run_commands, which allocates and frees one command buffer per
    // call.
    pool_info.flags = VK_COMMAND_POOL_CREATE_TRANSIENT_BIT;
    pool_info.queueFamilyIndex = queue_family_;
    if (vkCreateCommandPool(device_, &pool_info, nullptr, &command_pool_) != VK_SUCCESS) {
        return fail("vkCreateCommandPool failed");
    }
    return true;
}

VkTestContext::~VkTestContext() {
    if (device_) {
        // Waiting for the device first keeps any submitted work from using a handle while it is
        // destroyed.
        vkDeviceWaitIdle(device_);
        // Pipelines go before their layouts, and framebuffers before their render passes and
        // views. Images go before the memory bound to them.
        for (VkPipeline pipeline : pipelines_) {
            vkDestroyPipeline(device_, pipeline, nullptr);
        }
        for (VkShaderModule module : modules_) {
            vkDestroyShaderModule(device_, module, nullptr);
        }
        for (VkTestProgramLayout& layout : layouts_) {
            vkDestroyDescriptorPool(device_, layout.pool, nullptr);
            vkDestroyPipelineLayout(device_, layout.pipeline_layout, nullptr);
            vkDestroyDescriptorSetLayout(device_, layout.set_layout, nullptr);
        }
        for (VkTestTarget& target : targets_) {
            vkDestroyFramebuffer(device_, target.framebuffer, nullptr);
            vkDestroyRenderPass(device_, target.render_pass, nullptr);
            vkDestroyImageView(device_, target.view, nullptr);
            vkDestroyImage(device_, target.image, nullptr);
            vkFreeMemory(device_, target.memory, nullptr);
        }
        for (VkTestTexture& texture : textures_) {
            vkDestroySampler(device_, texture.sampler, nullptr);
            vkDestroyImageView(device_, texture.view, nullptr);
            vkDestroyImage(device_, texture.image, nullptr);
            vkFreeMemory(device_, texture.memory, nullptr);
        }
        for (VkTestBuffer& buffer : buffers_) {
            destroy_buffer(buffer);
        }
        vkDestroyCommandPool(device_, command_pool_, nullptr);
        vkDestroyDevice(device_, nullptr);
    }
    // The messenger is destroyed after the device but before the instance it belongs to.
    if (messenger_) {
        auto destroy_messenger = reinterpret_cast<PFN_vkDestroyDebugUtilsMessengerEXT>(
            vkGetInstanceProcAddr(instance_, "vkDestroyDebugUtilsMessengerEXT"));
        destroy_messenger(instance_, messenger_, nullptr);
    }
    if (instance_) {
        vkDestroyInstance(instance_, nullptr);
    }
}

uint32_t VkTestContext::memory_type(uint32_t allowed, VkMemoryPropertyFlags flags) const {
    VkPhysicalDeviceMemoryProperties properties;
    vkGetPhysicalDeviceMemoryProperties(physical_device_, &properties);
    for (uint32_t i = 0; i < properties.memoryTypeCount; ++i) {
        // Returns the lowest index that is allowed by the requirement bits and has every requested
        // flag. For example, with allowed = 0b0110, type 1 is tried before type 2 and type 0 is
        // never considered.
        if ((allowed & (1u << i)) && (properties.memoryTypes[i].propertyFlags & flags) == flags) {
            return i;
        }
    }
    return UINT32_MAX;
}

VkDeviceMemory VkTestContext::allocate(const VkMemoryRequirements& requirements, VkMemoryPropertyFlags flags) {
    VkMemoryAllocateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    info.allocationSize = requirements.size;
    info.memoryTypeIndex = memory_type(requirements.memoryTypeBits, flags);
    VkDeviceMemory memory = VK_NULL_HANDLE;
    // No suitable type, or a failed allocation, yields a null handle.
    if (info.memoryTypeIndex == UINT32_MAX || vkAllocateMemory(device_, &info, nullptr, &memory) != VK_SUCCESS) {
        return VK_NULL_HANDLE;
    }
    return memory;
}

bool VkTestContext::create_image(uint32_t width, uint32_t height, VkFormat format, VkImageUsageFlags usage,
                                 VkImage& image, VkDeviceMemory& memory) {
    VkImageCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
    info.imageType = VK_IMAGE_TYPE_2D;
    info.format = format;
    info.extent = {width, height, 1};
    info.mipLevels = 1;
    info.arrayLayers = 1;
    info.samples = VK_SAMPLE_COUNT_1_BIT;
    // With optimal tiling the texels can only be reached through copies, which is why uploads and
    // readbacks go through buffers.
    info.tiling = VK_IMAGE_TILING_OPTIMAL;
    info.usage = usage;
    info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    if (vkCreateImage(device_, &info, nullptr, &image) != VK_SUCCESS) {
        return false;
    }
    VkMemoryRequirements requirements;
    vkGetImageMemoryRequirements(device_, image, &requirements);
    // Device-local memory holds the image, bound at offset 0 for the whole requirement size.
    memory = allocate(requirements, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    vkBindImageMemory(device_, image, memory, 0);
    return true;
}

VkImageView VkTestContext::create_view(VkImage image, VkFormat format) {
    VkImageViewCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
    info.image = image;
    info.viewType = VK_IMAGE_VIEW_TYPE_2D;
    info.format = format;
    info.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
    VkImageView view = VK_NULL_HANDLE;
    // On failure the returned handle stays null.
    vkCreateImageView(device_, &info, nullptr, &view);
    return view;
}

VkTestBuffer VkTestContext::create_buffer(VkDeviceSize size, VkBufferUsageFlags usage) {
    VkTestBuffer result;
    VkBufferCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    info.size = size;
    info.usage = usage;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    if (vkCreateBuffer(device_, &info, nullptr, &result.buffer) != VK_SUCCESS) {
        return VkTestBuffer{};
    }
    VkMemoryRequirements requirements;
    vkGetBufferMemoryRequirements(device_, result.buffer, &requirements);
    // Host-visible, coherent memory lets writes through mapped reach the device, and device writes
    // reach the host after a fence, with no flush or invalidate.
    result.memory = allocate(requirements, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
    result.size = size;
    if (!result.memory || vkBindBufferMemory(device_, result.buffer, result.memory, 0) != VK_SUCCESS ||
        vkMapMemory(device_, result.memory, 0, VK_WHOLE_SIZE, 0, &result.mapped) != VK_SUCCESS) {
        // A partly built buffer is torn down and an empty one is returned. Only buffers that were
        // fully built are kept in buffers_.
        destroy_buffer(result);
        return VkTestBuffer{};
    }
    buffers_.push_back(result);
    return result;
}

void VkTestContext::destroy_buffer(VkTestBuffer& buffer) {
    auto kept = std::find_if(buffers_.begin(), buffers_.end(),
                             [&](const VkTestBuffer& b) { return b.buffer == buffer.buffer; });
    // The tracked copy is dropped from buffers_ unless the argument is that very element. The
    // destructor's loop passes elements of buffers_ itself, and erasing one would break the loop.
    if (kept != buffers_.end() && &*kept != &buffer) {
        buffers_.erase(kept);
    }
    if (buffer.mapped) {
        vkUnmapMemory(device_, buffer.memory);
    }
    vkDestroyBuffer(device_, buffer.buffer, nullptr);
    vkFreeMemory(device_, buffer.memory, nullptr);
    // Resetting to an empty buffer means a tracked copy can no longer match it.
    buffer = VkTestBuffer{};
}

VkShaderModule VkTestContext::create_shader_module(const uint32_t* words, size_t size_bytes) {
    VkShaderModuleCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
    // codeSize is in bytes while pCode points to words, so size_bytes must be a multiple of four.
    info.codeSize = size_bytes;
    info.pCode = words;
    VkShaderModule module = VK_NULL_HANDLE;
    if (vkCreateShaderModule(device_, &info, nullptr, &module) != VK_SUCCESS) {
        return VK_NULL_HANDLE;
    }
    modules_.push_back(module);
    return module;
}

VkTestTexture VkTestContext::create_texture_r8(uint32_t width, uint32_t height, const std::vector<uint8_t>& texels) {
    VkTestTexture texture;
    // R8 uses one byte per texel and the copy below reads rows tightly packed, so exactly width ×
    // height bytes are needed.
    if (texels.size() != size_t(width) * height ||
        !create_image(width, height, VK_FORMAT_R8_UNORM, VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT,
                      texture.image, texture.memory)) {
        return texture;
    }
    // Recording the texture as soon as its image exists lets the destructor free it whatever
    // happens later. The entry is updated at the end.
    textures_.push_back(texture);

    VkTestBuffer staging = create_buffer(texels.size(), VK_BUFFER_USAGE_TRANSFER_SRC_BIT);
    std::memcpy(staging.mapped, texels.data(), texels.size());
    // run_commands waits for the copy to finish, so the staging buffer can be destroyed right
    // after it.
    run_commands([&](VkCommandBuffer cmd) {
        image_barrier(cmd, texture.image, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 0,
                      VK_ACCESS_TRANSFER_WRITE_BIT, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT);
        VkBufferImageCopy region{};
        region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
        region.imageExtent = {width, height, 1};
        vkCmdCopyBufferToImage(cmd, staging.buffer, texture.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
        // The final layout is the one write_texture names in its descriptor, and the barrier makes
        // the copy visible to fragment shader reads.
        image_barrier(cmd, texture.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                      VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL, VK_ACCESS_TRANSFER_WRITE_BIT, VK_ACCESS_SHADER_READ_BIT,
                      VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT);
    });
    destroy_buffer(staging);

    texture.view = create_view(texture.image, VK_FORMAT_R8_UNORM);

    VkSamplerCreateInfo sampler_info{};

    sampler_info.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO;
    // Nearest filtering and edge clamping return stored texel values unchanged.
    sampler_info.magFilter = VK_FILTER_NEAREST;
    sampler_info.minFilter = VK_FILTER_NEAREST;
    sampler_info.mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST;
    sampler_info.addressModeU = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    sampler_info.addressModeV = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    sampler_info.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    vkCreateSampler(device_, &sampler_info, nullptr, &texture.sampler);
    // The tracked copy gets the view and sampler too, so the destructor destroys them.
    textures_.back() = texture;
    return texture;
}

VkTestProgramLayout VkTestContext::create_program_layout() {
    VkTestProgramLayout layout;
    VkDescriptorSetLayoutBinding bindings[kBindingCount];
    VkDescriptorPoolSize pool_sizes[kBindingCount];
    for (uint32_t i = 0; i < kBindingCount; ++i) {
        // Each binding holds one descriptor, and the pool has room for exactly one of each, so it
        // can serve the single set allocated below.
        bindings[i] = VkDescriptorSetLayoutBinding{i, kBindings[i].type, 1, kBindings[i].stages, nullptr};
        pool_sizes[i] = VkDescriptorPoolSize{kBindings[i].type, 1};
    }
    VkDescriptorSetLayoutCreateInfo set_info{};
    set_info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
    set_info.bindingCount = kBindingCount;
    set_info.pBindings = bindings;
    vkCreateDescriptorSetLayout(device_, &set_info, nullptr, &layout.set_layout);

    // One push-constant range starting at offset 0, which dispatch fills in full.
    const VkPushConstantRange push_range{kTestPushStages, 0, kTestPushSize};
    VkPipelineLayoutCreateInfo layout_info{};
    layout_info.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
    layout_info.setLayoutCount = 1;
    layout_info.pSetLayouts = &layout.set_layout;
    layout_info.pushConstantRangeCount = 1;
    layout_info.pPushConstantRanges = &push_range;
    vkCreatePipelineLayout(device_, &layout_info, nullptr, &layout.pipeline_layout);

    VkDescriptorPoolCreateInfo pool_info{};

    pool_info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
    pool_info.maxSets = 1;
    pool_info.poolSizeCount = kBindingCount;
    pool_info.pPoolSizes = pool_sizes;
    vkCreateDescriptorPool(device_, &pool_info, nullptr, &layout.pool);

    VkDescriptorSetAllocateInfo set_alloc{};

    set_alloc.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
    set_alloc.descriptorPool = layout.pool;
    set_alloc.descriptorSetCount = 1;
    set_alloc.pSetLayouts = &layout.set_layout;
    vkAllocateDescriptorSets(device_, &set_alloc, &layout.set);
    // Every program layout owns its own pool and set, and all of them are freed together in the
    // destructor.
    layouts_.push_back(layout);
    return layout;
}

void VkTestContext::write_descriptor(const VkTestProgramLayout& layout, uint32_t binding, VkDescriptorType type,
                                     const VkDescriptorBufferInfo* buffer, const VkDescriptorImageInfo* image) {
    VkWriteDescriptorSet write{};
    write.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
    write.dstSet = layout.set;
    write.dstBinding = binding;
    write.descriptorCount = 1;
    write.descriptorType = type;
    // Only the pointer that matches the descriptor type is read, so the other one may be null.
    write.pBufferInfo = buffer;
    write.pImageInfo = image;
    vkUpdateDescriptorSets(device_, 1, &write, 0, nullptr);
}

void VkTestContext::write_uniform(const VkTestProgramLayout& layout, uint32_t binding, const VkTestBuffer& buffer,
                                  VkDeviceSize range) {
    // The buffer is bound from offset 0 for range bytes.
    const VkDescriptorBufferInfo info{buffer.buffer, 0, range};
    write_descriptor(layout, binding, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, &info, nullptr);
}

void VkTestContext::write_storage(const VkTestProgramLayout& layout, uint32_t binding, const VkTestBuffer& buffer,
                                  VkDeviceSize range) {
    const VkDescriptorBufferInfo info{buffer.buffer, 0, range};
    write_descriptor(layout, binding, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, &info, nullptr);
}

void VkTestContext::write_texture(const VkTestProgramLayout& layout, uint32_t binding, const VkTestTexture& texture) {
    // The layout must match the one the texture was left in after upload.
    const VkDescriptorImageInfo info{texture.sampler, texture.view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
    write_descriptor(layout, binding, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, nullptr, &info);
}

VkPipeline VkTestContext::create_compute_pipeline(VkShaderModule module, const VkTestProgramLayout& layout) {
    VkComputePipelineCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO;
    info.stage.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
    info.stage.stage = VK_SHADER_STAGE_COMPUTE_BIT;
    info.stage.module = module;
    // The entry point is always "main".
    info.stage.pName = "main";
    info.layout = layout.pipeline_layout;
    VkPipeline pipeline = VK_NULL_HANDLE;
    if (vkCreateComputePipelines(device_, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline) != VK_SUCCESS) {
        return VK_NULL_HANDLE;
    }
    pipelines_.push_back(pipeline);
    return pipeline;
}

bool VkTestContext::dispatch(VkPipeline pipeline, const VkTestProgramLayout& layout, const void* push,
                             uint32_t group_count) {
    return run_commands([&](VkCommandBuffer cmd) {
        vkCmdBindPipeline(cmd, VK_PIPELINE_BIND_POINT_COMPUTE, pipeline);
        vkCmdBindDescriptorSets(cmd, VK_PIPELINE_BIND_POINT_COMPUTE, layout.pipeline_layout, 0, 1, &layout.set, 0,
                                nullptr);
        // kTestPushSize bytes are read from push, so push must point to at least that many.
        vkCmdPushConstants(cmd, layout.pipeline_layout, kTestPushStages, 0, kTestPushSize, push);
        vkCmdDispatch(cmd, group_count, 1, 1);
        // Makes the shader's writes visible to the host, so mapped storage buffers hold the
        // results once the fence wait returns.
        VkMemoryBarrier barrier{};
        barrier.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
        barrier.srcAccessMask = VK_ACCESS_SHADER_WRITE_BIT;
        barrier.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
        vkCmdPipelineBarrier(cmd, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &barrier, 0,
                             nullptr, 0, nullptr);
    });
}

VkTestTarget VkTestContext::create_target(uint32_t width, uint32_t height, VkFormat format) {
    VkTestTarget target;
    target.format = format;
    target.width = width;
    target.height = height;

    // The image can be drawn into and copied from, and nothing else.
    create_image(width, height, format, VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT,
                 target.image, target.memory);
    target.view = create_view(target.image, format);

    VkAttachmentDescription attachment{};
    attachment.format = format;
    attachment.samples = VK_SAMPLE_COUNT_1_BIT;
    // The pass clears on entry and stores on exit. Its final layout of transfer source lets render
    // copy the image out without a barrier of its own.
    attachment.loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
    attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachment.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    attachment.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    attachment.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    attachment.finalLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
    VkAttachmentReference colour_ref{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    VkSubpassDescription subpass{};
    subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    subpass.colorAttachmentCount = 1;
    subpass.pColorAttachments = &colour_ref;
    // The copy after the pass waits for the colour writes.
    VkSubpassDependency dependency{};
    dependency.srcSubpass = 0;
    dependency.dstSubpass = VK_SUBPASS_EXTERNAL;
    dependency.srcStageMask = VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT;
    dependency.dstStageMask = VK_PIPELINE_STAGE_TRANSFER_BIT;
    dependency.srcAccessMask = VK_ACCESS_COLOR_ATTACHMENT_WRITE_BIT;
    dependency.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
    VkRenderPassCreateInfo pass_info{};
    pass_info.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO;
    pass_info.attachmentCount = 1;
    pass_info.pAttachments = &attachment;
    pass_info.subpassCount = 1;
    pass_info.pSubpasses = &subpass;
    pass_info.dependencyCount = 1;
    pass_info.pDependencies = &dependency;
    vkCreateRenderPass(device_, &pass_info, nullptr, &target.render_pass);

    VkFramebufferCreateInfo framebuffer_info{};

    framebuffer_info.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
    framebuffer_info.renderPass = target.render_pass;
    framebuffer_info.attachmentCount = 1;
    framebuffer_info.pAttachments = &target.view;
    framebuffer_info.width = width;
    framebuffer_info.height = height;
    framebuffer_info.layers = 1;
    vkCreateFramebuffer(device_, &framebuffer_info, nullptr, &target.framebuffer);
    targets_.push_back(target);
    return target;
}

VkPipeline VkTestContext::create_graphics_pipeline(const VkTestPipelineDesc& desc, const VkTestProgramLayout& layout,
                                                   const VkTestTarget& target) {
    VkPipelineShaderStageCreateInfo stages[2] = {};
    stages[0].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
    stages[1].sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
    stages[0].stage = VK_SHADER_STAGE_VERTEX_BIT;
    stages[0].module = desc.vertex;
    stages[0].pName = "main";
    stages[1].stage = VK_SHADER_STAGE_FRAGMENT_BIT;
    stages[1].module = desc.fragment;
    stages[1].pName = "main";

    VkPipelineVertexInputStateCreateInfo vertex_input{};

    vertex_input.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO;
    vertex_input.vertexBindingDescriptionCount = static_cast<uint32_t>(desc.bindings.size());
    vertex_input.pVertexBindingDescriptions = desc.bindings.data();
    vertex_input.vertexAttributeDescriptionCount = static_cast<uint32_t>(desc.attributes.size());
    vertex_input.pVertexAttributeDescriptions = desc.attributes.data();

    VkPipelineInputAssemblyStateCreateInfo assembly{};

    assembly.sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO;
    assembly.topology = desc.topology;

    // Viewport and scissor are baked in at the target's size, so a pipeline is only valid for
    // targets of that size.
    VkViewport viewport{0.0f, 0.0f, float(target.width), float(target.height), 0.0f, 1.0f};
    VkRect2D scissor{{0, 0}, {target.width, target.height}};
    VkPipelineViewportStateCreateInfo viewport_state{};
    viewport_state.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO;
    viewport_state.viewportCount = 1;
    viewport_state.pViewports = &viewport;
    viewport_state.scissorCount = 1;
    viewport_state.pScissors = &scissor;

    VkPipelineRasterizationStateCreateInfo raster{};

    raster.sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO;
    raster.polygonMode = VK_POLYGON_MODE_FILL;
    // No culling, so triangles of either winding are drawn.
    raster.cullMode = VK_CULL_MODE_NONE;
    raster.frontFace = VK_FRONT_FACE_COUNTER_CLOCKWISE;
    raster.lineWidth = 1.0f;

    VkPipelineMultisampleStateCreateInfo multisample{};

    multisample.sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO;
    multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;

    VkPipelineColorBlendAttachmentState blend{};
    blend.colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT |
                           VK_COLOR_COMPONENT_A_BIT;
    // Colour is blended with straight alpha, and the written alpha is the source alpha. For
    // example, (1, 0, 0, 0.25) over (0, 0, 1, 1) gives (0.25, 0, 0.75) with alpha 0.25.
    if (desc.alpha_blend) {
        blend.blendEnable = VK_TRUE;
        blend.srcColorBlendFactor = VK_BLEND_FACTOR_SRC_ALPHA;
        blend.dstColorBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA;
        blend.colorBlendOp = VK_BLEND_OP_ADD;
        blend.srcAlphaBlendFactor = VK_BLEND_FACTOR_ONE;
        blend.dstAlphaBlendFactor = VK_BLEND_FACTOR_ZERO;
        blend.alphaBlendOp = VK_BLEND_OP_ADD;
    }
    VkPipelineColorBlendStateCreateInfo blend_state{};
    blend_state.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO;
    blend_state.attachmentCount = 1;
    blend_state.pAttachments = &blend;

    VkGraphicsPipelineCreateInfo info{};

    info.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO;
    info.stageCount = 2;
    info.pStages = stages;
    info.pVertexInputState = &vertex_input;
    info.pInputAssemblyState = &assembly;
    info.pViewportState = &viewport_state;
    info.pRasterizationState = &raster;
    info.pMultisampleState = &multisample;
    info.pColorBlendState = &blend_state;
    info.layout = layout.pipeline_layout;
    info.renderPass = target.render_pass;
    // The pipeline is tied to the target's render pass and its only subpass.
    info.subpass = 0;
    VkPipeline pipeline = VK_NULL_HANDLE;
    if (vkCreateGraphicsPipelines(device_, VK_NULL_HANDLE, 1, &info, nullptr, &pipeline) != VK_SUCCESS) {
        return VK_NULL_HANDLE;
    }
    pipelines_.push_back(pipeline);
    return pipeline;
}

std::vector<uint8_t> VkTestContext::render(const VkTestTarget& target, const VkClearColorValue& clear,
                                           const std::function<void(VkCommandBuffer)>& draw) {
    // The readback holds the whole image tightly packed. For example, a 64 × 32 RGBA8 target needs
    // 64 × 32 × 4 = 8192 bytes.
    const VkDeviceSize size = VkDeviceSize(target.width) * target.height * texel_size(target.format);
    VkTestBuffer readback = create_buffer(size, VK_BUFFER_USAGE_TRANSFER_DST_BIT);
    if (!readback.buffer) {
        return {};
    }
    const bool ran = run_commands([&](VkCommandBuffer cmd) {
        VkClearValue clear_value;
        clear_value.color = clear;
        VkRenderPassBeginInfo begin{};
        begin.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
        begin.renderPass = target.render_pass;
        begin.framebuffer = target.framebuffer;
        begin.renderArea = {{0, 0}, {target.width, target.height}};
        begin.clearValueCount = 1;
        begin.pClearValues = &clear_value;
        vkCmdBeginRenderPass(cmd, &begin, VK_SUBPASS_CONTENTS_INLINE);
        // The draw callback records its own binds and draws inside the render pass that was begun
        // here.
        draw(cmd);
        vkCmdEndRenderPass(cmd);
        VkBufferImageCopy region{};
        region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
        region.imageExtent = {target.width, target.height, 1};
        // The pass's final layout and its outgoing dependency already place the image in transfer
        // source layout after the colour writes.
        vkCmdCopyImageToBuffer(cmd, target.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, readback.buffer, 1, &region);
        VkMemoryBarrier barrier{};
        barrier.sType = VK_STRUCTURE_TYPE_MEMORY_BARRIER;
        barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
        barrier.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
        vkCmdPipelineBarrier(cmd, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &barrier, 0,
                             nullptr, 0, nullptr);
    });
    std::vector<uint8_t> bytes;
    // Bytes are copied only if the submission and the wait succeeded. Otherwise an empty vector is
    // returned.
    if (ran) {
        const auto* first = static_cast<const uint8_t*>(readback.mapped);
        bytes.assign(first, first + size);
    }
    // The readback is freed on every path, so repeated renders do not build up buffers.
    destroy_buffer(readback);
    return bytes;
}

bool VkTestContext::run_commands(const std::function<void(VkCommandBuffer)>& record) {
    VkCommandBufferAllocateInfo alloc{};
    alloc.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    alloc.commandPool = command_pool_;
    alloc.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    alloc.commandBufferCount = 1;
    VkCommandBuffer cmd = VK_NULL_HANDLE;
    if (vkAllocateCommandBuffers(device_, &alloc, &cmd) != VK_SUCCESS) {
        return false;
    }
    VkCommandBufferBeginInfo begin{};
    begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    // Each command buffer is recorded once, submitted once and then freed.
    begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    vkBeginCommandBuffer(cmd, &begin);
    record(cmd);
    vkEndCommandBuffer(cmd);

    VkFenceCreateInfo fence_info{};

    fence_info.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
    VkFence fence = VK_NULL_HANDLE;
    vkCreateFence(device_, &fence_info, nullptr, &fence);
    VkSubmitInfo submit{};
    submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submit.commandBufferCount = 1;
    submit.pCommandBuffers = &cmd;
    // Waiting on the fence with no timeout makes every call synchronous. A false result means
    // submission or the wait failed.
    const bool ok = vkQueueSubmit(queue_, 1, &submit, fence) == VK_SUCCESS &&
                    vkWaitForFences(device_, 1, &fence, VK_TRUE, kNoTimeout) == VK_SUCCESS;
    vkDestroyFence(device_, fence, nullptr);
    vkFreeCommandBuffers(device_, command_pool_, 1, &cmd);
    return ok;
}
