// The choices of bring-up, from hand-built device and surface reports.
#include "render/vk_choosers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The short names keep each queue-flag row on one line. kTransfer appears only as an extra bit on
// a family that has everything, or alone on a family that must be passed over.
constexpr VkQueueFlags kGraphics = VK_QUEUE_GRAPHICS_BIT;
constexpr VkQueueFlags kCompute = VK_QUEUE_COMPUTE_BIT;
constexpr VkQueueFlags kTransfer = VK_QUEUE_TRANSFER_BIT;

// One queue-family scenario: flags[i] and can_present[i] both describe family i, so the two
// vectors must be the same length. expected is the index the chooser should return, or nullopt
// when no family qualifies.
struct QueueCase {
    const char* name;
    std::vector<VkQueueFlags> flags;
    std::vector<VkBool32> can_present;
    std::optional<uint32_t> expected;
};

TEST(ChooseQueueFamily, TakesTheFirstFamilyWithGraphicsComputeAndPresent)
{
    // Take the second row: both families have graphics and compute, but only family 1 can present,
    // so 1 is expected rather than the first family with the right flags. The last two rows cover
    // a list where no one family has all three, and an empty list.
    const QueueCase cases[] = {
        {"one family with all", {kGraphics | kCompute | kTransfer}, {VK_TRUE}, 0u},
        {"graphics and compute that cannot present is passed over",
         {kGraphics | kCompute, kGraphics | kCompute}, {VK_FALSE, VK_TRUE}, 1u},
        {"presenting without compute is passed over", {kGraphics, kTransfer, kGraphics | kCompute},
         {VK_TRUE, VK_TRUE, VK_TRUE}, 2u},
        {"the first of two suitable families", {kGraphics | kCompute, kGraphics | kCompute}, {VK_TRUE, VK_TRUE}, 0u},
        {"no family has all three", {kGraphics, kCompute}, {VK_TRUE, VK_TRUE}, std::nullopt},
        {"no family at all", {}, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        std::vector<VkQueueFamilyProperties> families;
        for (const auto f : c.flags)
            families.push_back(VkQueueFamilyProperties{f, 1, 0, {1, 1, 1}});
        // All rows share one test, so the case name streamed on failure identifies the row.
        EXPECT_EQ(choose_queue_family(families, c.can_present), c.expected) << c.name;
    }
}

TEST(ChooseSurfaceFormat, PrefersUnormAndHandlesUndefinedAndEmptyReports)
{
    // Every report uses this one colour space, and the check below requires the chooser to hand it
    // back unchanged.
    constexpr VkColorSpaceKHR srgb = VK_COLOR_SPACE_SRGB_NONLINEAR_KHR;
    struct Case {
        const char* name;
        std::vector<VkSurfaceFormatKHR> formats;
        std::optional<VkFormat> expected;
    };
    // In the first row B8G8R8A8_SRGB is listed first, yet B8G8R8A8_UNORM is expected, so UNORM
    // beats list order. A lone UNDEFINED also yields B8G8R8A8_UNORM. With no B8G8R8A8_UNORM, the
    // first entry (R8G8B8A8_UNORM) wins. An empty report yields nothing.
    const Case cases[] = {
        {"sRGB listed first, UNORM offered second", {{VK_FORMAT_B8G8R8A8_SRGB, srgb}, {VK_FORMAT_B8G8R8A8_UNORM, srgb}},
         VK_FORMAT_B8G8R8A8_UNORM},
        {"a single UNDEFINED means no preference", {{VK_FORMAT_UNDEFINED, srgb}}, VK_FORMAT_B8G8R8A8_UNORM},
        {"without UNORM the first is taken", {{VK_FORMAT_R8G8B8A8_UNORM, srgb}, {VK_FORMAT_B8G8R8A8_SRGB, srgb}},
         VK_FORMAT_R8G8B8A8_UNORM},
        {"no format reported", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto chosen = choose_surface_format(c.formats);
        // ASSERT rather than EXPECT, so *c.expected below is never dereferenced when the chooser
        // and the row disagree about whether any format exists.
        ASSERT_EQ(chosen.has_value(), c.expected.has_value()) << c.name;
        if (chosen) {
            EXPECT_EQ(chosen->format, *c.expected) << c.name;
            EXPECT_EQ(chosen->colorSpace, srgb) << c.name;
        }
    }
}

TEST(PresentModeSupported, FifoNeedsNoReportAndOthersMustBeReported)
{
    const std::vector<VkPresentModeKHR> fifo_only = {VK_PRESENT_MODE_FIFO_KHR};
    // A report listing four modes, including MAILBOX, against which MAILBOX is accepted.
    const std::vector<VkPresentModeKHR> lavapipe = {VK_PRESENT_MODE_IMMEDIATE_KHR, VK_PRESENT_MODE_MAILBOX_KHR,
                                                    VK_PRESENT_MODE_FIFO_KHR, VK_PRESENT_MODE_FIFO_RELAXED_KHR};
    EXPECT_TRUE(present_mode_supported(VK_PRESENT_MODE_MAILBOX_KHR, lavapipe));
    EXPECT_FALSE(present_mode_supported(VK_PRESENT_MODE_MAILBOX_KHR, fifo_only));
    // FIFO is accepted even with an empty report, matching Vulkan's rule that FIFO is always
    // available; any other mode must be listed.
    EXPECT_TRUE(present_mode_supported(VK_PRESENT_MODE_FIFO_KHR, {}));
}

// A surface report in which only the image-count limits vary. currentExtent of 0xFFFFFFFF in both
// dimensions is Vulkan's marker that the swapchain chooses its own extent, so choose_extent must
// clamp the window size. Identity is the only transform and opaque the only composite alpha unless
// a test overwrites them.
VkSurfaceCapabilitiesKHR capabilities(uint32_t min_images, uint32_t max_images)
{
    VkSurfaceCapabilitiesKHR caps{};
    caps.minImageCount = min_images;
    caps.maxImageCount = max_images;
    caps.currentExtent = {0xFFFFFFFFu, 0xFFFFFFFFu};
    caps.minImageExtent = {1, 1};
    caps.maxImageExtent = {4096, 4096};
    caps.supportedTransforms = VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR;
    caps.currentTransform = VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR;
    caps.supportedCompositeAlpha = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
    return caps;
}

TEST(ChooseImageCount, ThreeRaisedToTheMinimumAndLoweredToTheMaximum)
{
    struct Case {
        uint32_t min_images, max_images, expected;
    };
    // Rows are {min, max, expected}, and a max of 0 means no upper limit. {2,0} gives the
    // preferred 3. {4,0} raises 3 to 4. {1,2} lowers 3 to 2. {3,8} keeps 3. {5,5} gives 5.
    const Case cases[] = {{2, 0, 3}, {4, 0, 4}, {1, 2, 2}, {3, 8, 3}, {5, 5, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(choose_image_count(capabilities(c.min_images, c.max_images)), c.expected)
            << "min " << c.min_images << " max " << c.max_images;
}

TEST(ChoosePreTransform, IdentityWhenSupportedElseTheCurrentTransform)
{
    auto caps = capabilities(2, 0);
    EXPECT_EQ(choose_pre_transform(caps), VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR);
    // With identity no longer supported, the chooser must return currentTransform, here the
    // 90-degree rotation.
    caps.supportedTransforms = VK_SURFACE_TRANSFORM_ROTATE_90_BIT_KHR;
    caps.currentTransform = VK_SURFACE_TRANSFORM_ROTATE_90_BIT_KHR;
    EXPECT_EQ(choose_pre_transform(caps), VK_SURFACE_TRANSFORM_ROTATE_90_BIT_KHR);
}

TEST(ChooseCompositeAlpha, FirstSupportedInOrderOrThePreviousValue)
{
    struct Case {
        VkCompositeAlphaFlagsKHR supported;
        VkCompositeAlphaFlagBitsKHR expected;
    };
    // Opaque is preferred over inherit. Post-multiplied and pre-multiplied are each preferred over
    // inherit. Inherit is taken only when it is the only bit. These rows do not fix the order
    // between pre- and post-multiplied.
    const Case cases[] = {
        {VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR | VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR, VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR},
        {VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR | VK_COMPOSITE_ALPHA_POST_MULTIPLIED_BIT_KHR,
         VK_COMPOSITE_ALPHA_POST_MULTIPLIED_BIT_KHR},
        {VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR | VK_COMPOSITE_ALPHA_PRE_MULTIPLIED_BIT_KHR,
         VK_COMPOSITE_ALPHA_PRE_MULTIPLIED_BIT_KHR},
        {VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR, VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR},
        {0, VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR},
    };
    for (const auto& c : cases) {
        auto caps = capabilities(2, 0);
        caps.supportedCompositeAlpha = c.supported;
        // The second argument is what comes back when no bit is supported: the last row passes a
        // mask of 0 and expects opaque. Streaming the mask labels a failing row.
        EXPECT_EQ(choose_composite_alpha(caps, VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR), c.expected) << c.supported;
    }
}

TEST(ChooseExtent, FixedExtentOverridesTheWindowAndFreeExtentIsClamped)
{
    auto free_caps = capabilities(2, 0);
    // currentExtent stays 0xFFFFFFFF, so the window size is clamped into 16x16..2000x1000.
    free_caps.minImageExtent = {16, 16};
    free_caps.maxImageExtent = {2000, 1000};
    struct Case {
        int32_t width, height;
        uint32_t expected_width, expected_height;
    };
    // 800x600 fits and passes through. 4x3 is raised to 16x16. 5000x5000 is lowered to 2000x1000,
    // each dimension on its own. -5x0 also gives 16x16, so negative and zero window sizes land on
    // the minimum instead of wrapping as unsigned values.
    const Case cases[] = {{800, 600, 800, 600}, {4, 3, 16, 16}, {5000, 5000, 2000, 1000}, {-5, 0, 16, 16}};
    for (const auto& c : cases) {
        const VkExtent2D extent = choose_extent(free_caps, c.width, c.height);
        EXPECT_EQ(extent.width, c.expected_width) << c.width;
        EXPECT_EQ(extent.height, c.expected_height) << c.height;
    }
    auto fixed_caps = capabilities(2, 0);
    // Any currentExtent other than 0xFFFFFFFF is imposed by the surface, so the 800x600 window is
    // ignored and 640x480 comes back.
    fixed_caps.currentExtent = {640, 480};
    const VkExtent2D fixed = choose_extent(fixed_caps, 800, 600);
    EXPECT_EQ(fixed.width, 640u);
    EXPECT_EQ(fixed.height, 480u);
}

TEST(ChooseMemoryType, FirstAllowedTypeWithTheWantedFlagsElseTypeZero)
{
    // Zero-initialised, so entries past the four set below carry no property flags.
    VkPhysicalDeviceMemoryProperties props{};
    props.memoryTypeCount = 4;
    props.memoryTypes[0].propertyFlags = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT;
    props.memoryTypes[1].propertyFlags = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT;
    props.memoryTypes[2].propertyFlags = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    props.memoryTypes[3].propertyFlags = VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT | VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT |
                                         VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    constexpr VkMemoryPropertyFlags host = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
    struct Case {
        uint32_t type_bits;
        VkMemoryPropertyFlags wanted;
        uint32_t expected;
    };
    // Bit i of type_bits allows type i. All allowed, device-local → 0. Bit 0 cleared → the next
    // device-local type, 3. Host visible and coherent → 2, since type 1 lacks coherent. 0b1011
    // excludes type 2 → 3. 0b0011 offers types 0 and 1, neither of which has both host flags, so
    // the result falls back to 0. 0xFFFFFFF0 allows only types from 4 up, which carry no flags, so
    // again 0.
    const Case cases[] = {
        {0b1111, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, 0},
        {0b1110, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, 3},
        {0b1111, host, 2},
        {0b1011, host, 3},
        {0b0011, host, 0}, // none qualifies
        {0xFFFFFFF0u, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT, 0}, // bits beyond the reported types
    };
    for (const auto& c : cases)
        EXPECT_EQ(choose_memory_type(props, c.type_bits, c.wanted), c.expected) << c.type_bits << " " << c.wanted;
}

} // namespace
