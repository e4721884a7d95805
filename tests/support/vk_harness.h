// A small headless Vulkan context for the gpu tests: an instance with the Khronos validation layer
// and a messenger that records every error it reports, a device on the first physical device (the
// tests point the loader at lavapipe), host-visible buffers, the programs' descriptor and pipeline
// layout, compute dispatches and an off-screen colour target with read-back.
//
// Typical use:
//   VkTestContext vk;
//   ASSERT_TRUE(vk.init()) << vk.failure();
//   VkTestBuffer data = vk.create_buffer(size, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT);
//   ... vk.run_commands([&](VkCommandBuffer cmd) { ... });
//   EXPECT_THAT(vk.validation_errors(), IsEmpty());
// Every object made through the context is destroyed with it; destroy_* releases one earlier.
// With ZEMRI_VK_MESSAGES set in the environment every message of the layer and loader is also
// printed to stderr.
#pragma once

#include <vulkan/vulkan.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct VkTestOptions {
    // Robust buffer access hides out-of-range accesses from GPU-assisted validation; the renderer
    // enables it (it enables every feature the device reports), a bounds test turns it off.
    bool robust_buffer_access = true;
    // GPU-assisted validation: the layer instruments the programs and reports out-of-range
    // descriptor accesses as errors.
    bool gpu_assisted_validation = false;
};

// A buffer in host-visible, host-coherent memory, mapped for its whole life.
struct VkTestBuffer {
    VkBuffer buffer = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkDeviceSize size = 0;
    void* mapped = nullptr;
};

// A 2D image sampled by a fragment program (a font texture), in SHADER_READ_ONLY_OPTIMAL layout.
struct VkTestTexture {
    VkImage image = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkImageView view = VK_NULL_HANDLE;
    VkSampler sampler = VK_NULL_HANDLE;
};

// The layouts every program shares: set 0 with nine bindings (0 uniform, vertex and compute; 1 uniform,
// vertex; 2-4 combined image samplers, fragment; 5-8 storage buffers, compute) and one push-constant
// range of 48 bytes at offset 0 for the vertex and compute stages; one descriptor set from a pool.
struct VkTestProgramLayout {
    VkDescriptorSetLayout set_layout = VK_NULL_HANDLE;
    VkPipelineLayout pipeline_layout = VK_NULL_HANDLE;
    VkDescriptorPool pool = VK_NULL_HANDLE;
    VkDescriptorSet set = VK_NULL_HANDLE;
};

// The push-constant range of the shared layout: both stages are named in every push.
inline constexpr VkShaderStageFlags kTestPushStages = VK_SHADER_STAGE_VERTEX_BIT | VK_SHADER_STAGE_COMPUTE_BIT;
inline constexpr uint32_t kTestPushSize = 48;

// A colour image with a one-subpass render pass that clears it and leaves it ready for read-back.
struct VkTestTarget {
    VkImage image = VK_NULL_HANDLE;
    VkDeviceMemory memory = VK_NULL_HANDLE;
    VkImageView view = VK_NULL_HANDLE;
    VkRenderPass render_pass = VK_NULL_HANDLE;
    VkFramebuffer framebuffer = VK_NULL_HANDLE;
    VkFormat format = VK_FORMAT_UNDEFINED;
    uint32_t width = 0;
    uint32_t height = 0;
};

// What a graphics pipeline needs beyond the shared layout and the target.
struct VkTestPipelineDesc {
    VkShaderModule vertex = VK_NULL_HANDLE;
    VkShaderModule fragment = VK_NULL_HANDLE;
    std::vector<VkVertexInputBindingDescription> bindings;
    std::vector<VkVertexInputAttributeDescription> attributes;
    VkPrimitiveTopology topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
    bool alpha_blend = false; // source x alpha + destination x (1 - alpha)
};

class VkTestContext {
public:
    VkTestContext() = default;
    ~VkTestContext();
    VkTestContext(const VkTestContext&) = delete;
    VkTestContext& operator=(const VkTestContext&) = delete;

    // Creates the instance, messenger, device, queue and command pool. False with failure() set
    // when any step fails (no device, no validation layer).
    bool init(const VkTestOptions& options = {});
    const std::string& failure() const { return failure_; }

    // Every error-severity message of the validation layer since init or the last clear.
    const std::vector<std::string>& validation_errors() const { return errors_; }
    void clear_validation_errors() { errors_.clear(); }

    VkPhysicalDevice physical_device() const { return physical_device_; }
    VkDevice device() const { return device_; }

    // Host-visible buffer of `size` bytes, mapped; VkTestBuffer{} on failure.
    VkTestBuffer create_buffer(VkDeviceSize size, VkBufferUsageFlags usage);
    void destroy_buffer(VkTestBuffer& buffer);

    VkShaderModule create_shader_module(const uint32_t* words, size_t size_bytes);

    // A single-channel 8-bit texture of width x height texels (row-major), nearest filtering.
    VkTestTexture create_texture_r8(uint32_t width, uint32_t height, const std::vector<uint8_t>& texels);

    VkTestProgramLayout create_program_layout();
    void write_uniform(const VkTestProgramLayout& layout, uint32_t binding, const VkTestBuffer& buffer, VkDeviceSize range);
    void write_storage(const VkTestProgramLayout& layout, uint32_t binding, const VkTestBuffer& buffer, VkDeviceSize range);
    void write_texture(const VkTestProgramLayout& layout, uint32_t binding, const VkTestTexture& texture);

    VkPipeline create_compute_pipeline(VkShaderModule module, const VkTestProgramLayout& layout);

    // Binds the pipeline and set, pushes the 48 bytes of `push` (both stages) and dispatches
    // `group_count` groups in x; waits for completion and makes the writes visible to the host.
    bool dispatch(VkPipeline pipeline, const VkTestProgramLayout& layout, const void* push, uint32_t group_count);

    VkTestTarget create_target(uint32_t width, uint32_t height, VkFormat format);
    VkPipeline create_graphics_pipeline(const VkTestPipelineDesc& desc, const VkTestProgramLayout& layout,
                                        const VkTestTarget& target);

    // Clears the target to `clear`, runs `draw` inside the render pass (the caller binds the pipeline,
    // the set, vertex buffers, pushes and draws) and returns the image's bytes, row by row with no
    // padding (4 bytes a texel for 8-bit RGBA formats, 16 for 32-bit float RGBA). Empty on failure.
    std::vector<uint8_t> render(const VkTestTarget& target, const VkClearColorValue& clear,
                                const std::function<void(VkCommandBuffer)>& draw);

    // Records `record` into a one-time command buffer, submits it alone and waits for its fence.
    bool run_commands(const std::function<void(VkCommandBuffer)>& record);

private:
    bool fail(const std::string& what);
    uint32_t memory_type(uint32_t allowed, VkMemoryPropertyFlags flags) const;
    VkDeviceMemory allocate(const VkMemoryRequirements& requirements, VkMemoryPropertyFlags flags);
    // A 2D image of one level and layer in device-local memory; false when the image cannot be made.
    bool create_image(uint32_t width, uint32_t height, VkFormat format, VkImageUsageFlags usage, VkImage& image,
                      VkDeviceMemory& memory);
    VkImageView create_view(VkImage image, VkFormat format);
    void write_descriptor(const VkTestProgramLayout& layout, uint32_t binding, VkDescriptorType type,
                          const VkDescriptorBufferInfo* buffer, const VkDescriptorImageInfo* image);

    static VKAPI_ATTR VkBool32 VKAPI_CALL on_message(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                                     VkDebugUtilsMessageTypeFlagsEXT types,
                                                     const VkDebugUtilsMessengerCallbackDataEXT* data, void* self);

    std::string failure_;
    std::vector<std::string> errors_;
    VkInstance instance_ = VK_NULL_HANDLE;
    VkDebugUtilsMessengerEXT messenger_ = VK_NULL_HANDLE;
    VkPhysicalDevice physical_device_ = VK_NULL_HANDLE;
    VkDevice device_ = VK_NULL_HANDLE;
    VkQueue queue_ = VK_NULL_HANDLE;
    uint32_t queue_family_ = 0;
    VkCommandPool command_pool_ = VK_NULL_HANDLE;

    // Everything made through the context, destroyed with it.
    std::vector<VkTestBuffer> buffers_;
    std::vector<VkTestTexture> textures_;
    std::vector<VkTestTarget> targets_;
    std::vector<VkTestProgramLayout> layouts_;
    std::vector<VkShaderModule> modules_;
    std::vector<VkPipeline> pipelines_;
};
