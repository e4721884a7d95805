// Vulkan bring-up on the view's X11 window: instance (with the validation layer and the debug
// messenger when the debug switch is on), physical device 0 and its description lines, surface,
// queue family, logical device, surface format, frame synchronisation and the command pool.
#define VK_USE_PLATFORM_XCB_KHR
#include "view/zemri_view.h"

#include "platform/text_codec.h"
#include "platform/trace.h"
#include "render/device_lines.h"
#include "render/fatal_messages.h"
#include "render/vk_choosers.h"
#include "render/vk_created.h"
#include "view/view_host.h"

#include <xcb/xcb.h>
#include <vulkan/vulkan_xcb.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The only layer ever enabled, and only when the debug switch is on.
constexpr const char* kValidationLayer = "VK_LAYER_KHRONOS_validation";
constexpr const char* kApplicationName = "Zemri V2";

// Linear search of an extension list by exact name.
bool has_name(const std::vector<VkExtensionProperties>& list, const char* name)
{
    for (const auto& e : list) {
        if (std::strcmp(e.extensionName, name) == 0)
            return true;
    }
    return false;
}

// Builds the messenger description, which is used twice. It is chained into instance creation so
// that messages from vkCreateInstance and vkDestroyInstance are seen, and it is used again to
// create the lasting messenger. It asks for every severity and for the general, validation and
// performance types, so all filtering is left to the callback.
VkDebugUtilsMessengerCreateInfoEXT messenger_create_info(void* user_data)
{
    VkDebugUtilsMessengerCreateInfoEXT info{};
    info.sType = VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT;
    info.messageSeverity = VK_DEBUG_UTILS_MESSAGE_SEVERITY_VERBOSE_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_INFO_BIT_EXT |
                           VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT;
    info.messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT |
                       VK_DEBUG_UTILS_MESSAGE_TYPE_PERFORMANCE_BIT_EXT;
    info.pfnUserCallback = CZemriView::debug_messenger_callback;
    // The view, so that the messenger can count what validation reports.
    info.pUserData = user_data;
    return info;
}

// Looks up an instance-level entry point and casts it to the member's pointer type. Returns false
// when the loader returns null for the name.
template <typename Fn>
bool load_instance_proc(VkInstance instance, const char* name, Fn& out)
{
    out = reinterpret_cast<Fn>(vkGetInstanceProcAddr(instance, name));
    return out != nullptr;
}

// The same for device-level entry points, fetched through vkGetDeviceProcAddr for the given
// device.
template <typename Fn>
bool load_device_proc(PFN_vkGetDeviceProcAddr get, VkDevice device, const char* name, Fn& out)
{
    out = reinterpret_cast<Fn>(get(device, name));
    return out != nullptr;
}

// Appends snprintf output. A first call with no buffer measures the output. The string then grows
// by that length plus one for the terminator snprintf writes, and the terminator is cut off
// afterwards. A length of zero or an encoding error appends nothing.
void append_printf(std::string& text, const char* format, auto... args)
{
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0)
        return;
    const size_t start = text.size();
    text.resize(start + static_cast<size_t>(length) + 1);
    std::snprintf(text.data() + start, static_cast<size_t>(length) + 1, format, args...);
    text.resize(start + static_cast<size_t>(length));
}

// Keeps %s from receiving a null pointer for the optional strings in the callback data.
const char* or_empty(const char* text)
{
    return text ? text : "";
}

} // namespace

// Creates the instance, takes the physical device, checks for swapchain support, sets up the debug
// messenger and loads the surface query entry points. It must run before vk_init_swapchain, which
// uses the queue families, the device extension list and the entry points stored here. Each
// failure calls fatal and returns at once, leaving the later steps undone.
void CZemriView::vk_init2()
{
    trace(TraceArrow::enter, u"1-1", u"vk_init2", u"Vulkan 初期化 -2-");
    RendererState& r = renderer;
    // The counts restart at zero so that a repeated bring-up does not append to names left from an
    // earlier one. The null pool makes vk_init_command_pool create a fresh one.
    r.enabled_layer_count = 0;
    r.instance_extension_count = 0;
    r.device_extension_count = 0;
    r.command_pool = VK_NULL_HANDLE;

    if (debug_switch) {
        // With the debug switch on, an empty layer list fails here before check_layers looks for
        // the validation layer by name.
        uint32_t layer_count = 0;
        vkEnumerateInstanceLayerProperties(&layer_count, nullptr);
        if (layer_count == 0)
            return fatal(fatal_messages::no_validation_layer);
        check_layers();
    }

    // Two-call enumeration: the first call counts, the second fills, and the resize trims the list
    // if the second call reported fewer. With a count of 0 the fill is skipped and the list stays
    // empty.
    uint32_t extension_count = 0;
    vkEnumerateInstanceExtensionProperties(nullptr, &extension_count, nullptr);
    std::vector<VkExtensionProperties> extensions(extension_count);
    if (extension_count > 0)
        vkEnumerateInstanceExtensionProperties(nullptr, &extension_count, extensions.data());
    extensions.resize(extension_count);
    // The extensions to enable if the driver lists them. The third slot is null without the debug
    // switch and is skipped below.
    const char* wanted[] = {VK_KHR_SURFACE_EXTENSION_NAME, VK_KHR_XCB_SURFACE_EXTENSION_NAME,
                            debug_switch ? VK_EXT_DEBUG_UTILS_EXTENSION_NAME : nullptr};
    // Only names the driver lists are enabled, in the driver's order and never beyond
    // kNameListCapacity. The stored pointers are string literals, so they stay valid.
    for (const auto& e : extensions) {
        for (const char* name : wanted) {
            if (name != nullptr && std::strcmp(e.extensionName, name) == 0 &&
                r.instance_extension_count < kNameListCapacity)
                r.instance_extension_names[r.instance_extension_count++] = name;
        }
    }
    // Surface and XCB surface support are required; the debug utils extension is not required at
    // this point.
    if (extensions.empty() || !has_name(extensions, VK_KHR_SURFACE_EXTENSION_NAME))
        return fatal(fatal_messages::no_surface_extension);
    if (!has_name(extensions, VK_KHR_XCB_SURFACE_EXTENSION_NAME))
        return fatal(fatal_messages::no_xcb_surface_extension);

    VkApplicationInfo app{};
    app.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    app.pApplicationName = kApplicationName;
    app.applicationVersion = 1;
    app.pEngineName = kApplicationName;
    app.engineVersion = 0;
    app.apiVersion = VK_API_VERSION_1_2;
    // The description is built even without the debug switch, but it is chained and used only with
    // it. It must stay alive until the messenger is created below.
    const VkDebugUtilsMessengerCreateInfoEXT messenger_info = messenger_create_info(this);
    VkInstanceCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    info.pNext = debug_switch ? &messenger_info : nullptr;
    info.pApplicationInfo = &app;
    info.enabledLayerCount = r.enabled_layer_count;
    info.ppEnabledLayerNames = r.enabled_layer_names;
    info.enabledExtensionCount = r.instance_extension_count;
    info.ppEnabledExtensionNames = r.instance_extension_names;
    // On failure the handle is reset to null. The result selects the message: no compatible
    // driver, a requested extension missing, or any other error.
    const VkResult created = vkCreateInstance(&info, nullptr, &r.instance);
    if (created != VK_SUCCESS) {
        r.instance = VK_NULL_HANDLE;
        if (created == VK_ERROR_INCOMPATIBLE_DRIVER)
            return fatal(fatal_messages::no_icd);
        if (created == VK_ERROR_EXTENSION_NOT_PRESENT)
            return fatal(fatal_messages::instance_extension_missing);
        return fatal(fatal_messages::instance_failed);
    }

    uint32_t gpu_count = 0;
    vkEnumeratePhysicalDevices(r.instance, &gpu_count, nullptr);
    if (gpu_count == 0)
        return fatal(fatal_messages::no_physical_device);
    // The second call fills at most the count reported by the first.
    std::vector<VkPhysicalDevice> gpus(gpu_count);
    vkEnumeratePhysicalDevices(r.instance, &gpu_count, gpus.data());
    // The first enumerated GPU is used without comparing the others; gpu_count still goes into the
    // description lines.
    r.physical_device = gpus[0];
    vkGetPhysicalDeviceProperties(r.physical_device, &r.gpu_properties);

    write_device_lines(system_lines, gpu_count, r.gpu_properties);
    // The description lines are written in any case and shown only when a host is attached.
    if (host != nullptr)
        host->show_system_information();

    uint32_t device_extension_count = 0;
    vkEnumerateDeviceExtensionProperties(r.physical_device, nullptr, &device_extension_count, nullptr);
    std::vector<VkExtensionProperties> device_extensions(device_extension_count);
    if (device_extension_count > 0)
        vkEnumerateDeviceExtensionProperties(r.physical_device, nullptr, &device_extension_count,
                                             device_extensions.data());
    device_extensions.resize(device_extension_count);
    // The swapchain extension is required, and it is the only device extension enabled.
    if (!has_name(device_extensions, VK_KHR_SWAPCHAIN_EXTENSION_NAME))
        return fatal(fatal_messages::no_swapchain_extension);
    // device_extension_count was reset to 0 at the start, so this name is always the first entry.
    r.device_extension_names[r.device_extension_count++] = VK_KHR_SWAPCHAIN_EXTENSION_NAME;

    // All these entry points come from the debug utils extension, and a single missing one fails
    // the bring-up. The messenger is then created from the same description that was chained into
    // instance creation.
    if (debug_switch) {
        const bool loaded =
            load_instance_proc(r.instance, "vkCreateDebugUtilsMessengerEXT", r.vkCreateDebugUtilsMessengerEXT) &&
            load_instance_proc(r.instance, "vkDestroyDebugUtilsMessengerEXT", r.vkDestroyDebugUtilsMessengerEXT) &&
            load_instance_proc(r.instance, "vkSubmitDebugUtilsMessageEXT", r.vkSubmitDebugUtilsMessageEXT) &&
            load_instance_proc(r.instance, "vkCmdBeginDebugUtilsLabelEXT", r.vkCmdBeginDebugUtilsLabelEXT) &&
            load_instance_proc(r.instance, "vkCmdEndDebugUtilsLabelEXT", r.vkCmdEndDebugUtilsLabelEXT) &&
            load_instance_proc(r.instance, "vkCmdInsertDebugUtilsLabelEXT", r.vkCmdInsertDebugUtilsLabelEXT) &&
            load_instance_proc(r.instance, "vkSetDebugUtilsObjectNameEXT", r.vkSetDebugUtilsObjectNameEXT);
        if (!loaded)
            return fatal(fatal_messages::debug_functions_missing);
        const VkResult messenger = r.vkCreateDebugUtilsMessengerEXT(r.instance, &messenger_info, nullptr, &r.debug_messenger);
        // Out of host memory gets its own message and a null handle; every other result is judged
        // by vk_created.
        if (messenger == VK_ERROR_OUT_OF_HOST_MEMORY) {
            r.debug_messenger = VK_NULL_HANDLE;
            return fatal(fatal_messages::messenger_out_of_memory);
        }
        if (!vk_created(messenger, r.debug_messenger))
            return fatal(fatal_messages::messenger_failed);
    }

    // Two-call query. The count stays in the renderer state because vk_init_swapchain sizes its
    // presentation checks by it.
    vkGetPhysicalDeviceQueueFamilyProperties(r.physical_device, &r.queue_family_count, nullptr);
    r.queue_family_properties.resize(r.queue_family_count);
    vkGetPhysicalDeviceQueueFamilyProperties(r.physical_device, &r.queue_family_count, r.queue_family_properties.data());
    r.queue_family_properties.resize(r.queue_family_count);

    // Surface query entry points are loaded through the instance so that vk_init_swapchain can
    // call them before a device exists. vkGetSwapchainImagesKHR is loaded again at device level
    // there, which overwrites this pointer.
    const bool entry_points =
        load_instance_proc(r.instance, "vkGetPhysicalDeviceSurfaceSupportKHR", r.vkGetPhysicalDeviceSurfaceSupportKHR) &&
        load_instance_proc(r.instance, "vkGetPhysicalDeviceSurfaceCapabilitiesKHR",
                           r.vkGetPhysicalDeviceSurfaceCapabilitiesKHR) &&
        load_instance_proc(r.instance, "vkGetPhysicalDeviceSurfaceFormatsKHR", r.vkGetPhysicalDeviceSurfaceFormatsKHR) &&
        load_instance_proc(r.instance, "vkGetPhysicalDeviceSurfacePresentModesKHR",
                           r.vkGetPhysicalDeviceSurfacePresentModesKHR) &&
        load_instance_proc(r.instance, "vkGetSwapchainImagesKHR", r.vkGetSwapchainImagesKHR);
    if (!entry_points)
        return fatal(fatal_messages::instance_proc_missing);
    trace(TraceArrow::leave, u"1-1", u"vk_init2", u"Vulkan 初期化 -2-");
}

// Enables the validation layer when the loader lists it, and otherwise calls fatal. vk_init2 calls
// it only with the debug switch on.
void CZemriView::check_layers()
{
    trace(TraceArrow::enter, u"1-1-1", u"check_layers", u"VK_LAYER_KHRONOS_validation がサポートされているか確認");
    uint32_t count = 0;
    vkEnumerateInstanceLayerProperties(&count, nullptr);
    std::vector<VkLayerProperties> layers(count);
    if (count > 0)
        vkEnumerateInstanceLayerProperties(&count, layers.data());
    layers.resize(count);
    bool found = false;
    // Once found is true, later entries skip the strcmp.
    for (const auto& layer : layers)
        found = found || std::strcmp(layer.layerName, kValidationLayer) == 0;
    if (!found)
        return fatal(fatal_messages::no_validation_layer);
    renderer.enabled_layer_names[0] = kValidationLayer;
    renderer.enabled_layer_count = 1;
    trace(TraceArrow::leave, u"1-1-1", u"check_layers", u"VK_LAYER_KHRONOS_validation がサポートされているか確認");
}

// Needs the instance, physical device, queue families and entry points from vk_init2. Creates the
// surface, picks one queue family for both drawing and presenting, and creates the device. Then it
// loads the swapchain entry points, picks the surface format and makes the per-frame fences and
// semaphores. No swapchain is created in this method.
void CZemriView::vk_init_swapchain()
{
    trace(TraceArrow::enter, u"3", u"vk_init_swapchain", u"スワップチェーンの初期化");
    RendererState& r = renderer;
    create_surface();

    // Presentation support is asked per family for this surface, so create_surface has to run
    // first.
    std::vector<VkBool32> can_present(r.queue_family_count, VK_FALSE);
    for (uint32_t i = 0; i < r.queue_family_count; ++i)
        r.vkGetPhysicalDeviceSurfaceSupportKHR(r.physical_device, i, r.surface, &can_present[i]);
    // One family serves both roles, so one queue later stands for both graphics and present.
    const auto family = choose_queue_family(r.queue_family_properties, can_present);
    if (!family)
        return fatal(fatal_messages::no_queue_family);
    r.graphics_queue_family = *family;
    r.present_queue_family = *family;

    // The device comes after the family is chosen, because its single queue is created in that
    // family.
    create_device();

    // Device entry points go through vkGetDeviceProcAddr, which is itself fetched from the
    // instance. A null lookup or any missing function fails the bring-up.
    const auto get_device_proc =
        reinterpret_cast<PFN_vkGetDeviceProcAddr>(vkGetInstanceProcAddr(r.instance, "vkGetDeviceProcAddr"));
    const bool entry_points =
        get_device_proc != nullptr &&
        load_device_proc(get_device_proc, r.device, "vkCreateSwapchainKHR", r.vkCreateSwapchainKHR) &&
        load_device_proc(get_device_proc, r.device, "vkDestroySwapchainKHR", r.vkDestroySwapchainKHR) &&
        load_device_proc(get_device_proc, r.device, "vkGetSwapchainImagesKHR", r.vkGetSwapchainImagesKHR) &&
        load_device_proc(get_device_proc, r.device, "vkAcquireNextImageKHR", r.vkAcquireNextImageKHR) &&
        load_device_proc(get_device_proc, r.device, "vkQueuePresentKHR", r.vkQueuePresentKHR);
    if (!entry_points)
        return fatal(fatal_messages::device_proc_missing);

    // Queue 0 of the chosen family; present_queue is the same handle because one family serves
    // both roles.
    vkGetDeviceQueue(r.device, r.graphics_queue_family, 0, &r.graphics_queue);
    r.present_queue = r.graphics_queue;

    uint32_t format_count = 0;
    r.vkGetPhysicalDeviceSurfaceFormatsKHR(r.physical_device, r.surface, &format_count, nullptr);
    std::vector<VkSurfaceFormatKHR> formats(format_count);
    if (format_count > 0)
        r.vkGetPhysicalDeviceSurfaceFormatsKHR(r.physical_device, r.surface, &format_count, formats.data());
    formats.resize(format_count);
    // When no acceptable format is chosen, including when the list is empty, the bring-up ends in
    // fatal. The chosen format and colour space are kept in the renderer state.
    const auto format = choose_surface_format(formats);
    if (!format)
        return fatal(fatal_messages::no_surface_format);
    r.swapchain_format = format->format;
    r.colour_space = format->colorSpace;

    // Fences start signalled so that the first wait on each frame slot, and on pick_fence, returns
    // at once instead of blocking on work that was never submitted.
    VkFenceCreateInfo fence_info{};
    fence_info.sType = VK_STRUCTURE_TYPE_FENCE_CREATE_INFO;
    fence_info.flags = VK_FENCE_CREATE_SIGNALED_BIT;
    VkSemaphoreCreateInfo semaphore_info{};
    semaphore_info.sType = VK_STRUCTURE_TYPE_SEMAPHORE_CREATE_INFO;
    // Each of the kFrameSlotCount slots gets a fence and two semaphores, image_acquired and
    // draw_complete. A failure on any object ends the bring-up.
    for (int i = 0; i < kFrameSlotCount; ++i) {
        if (!vk_created(vkCreateFence(r.device, &fence_info, nullptr, &r.frame_fences[i]), r.frame_fences[i]) ||
            !vk_created(vkCreateSemaphore(r.device, &semaphore_info, nullptr, &r.image_acquired[i]), r.image_acquired[i]) ||
            !vk_created(vkCreateSemaphore(r.device, &semaphore_info, nullptr, &r.draw_complete[i]), r.draw_complete[i]))
            return fatal(fatal_messages::sync_objects_failed);
    }
    // A separate fence, also created signalled, that does not belong to any frame slot.
    if (!vk_created(vkCreateFence(r.device, &fence_info, nullptr, &r.pick_fence), r.pick_fence))
        return fatal(fatal_messages::sync_objects_failed);
    // Drawing starts from slot 0. The memory properties are kept in the renderer state.
    r.frame_index = 0;
    vkGetPhysicalDeviceMemoryProperties(r.physical_device, &r.memory_properties);
    trace(TraceArrow::leave, u"3", u"vk_init_swapchain", u"スワップチェーンの初期化");
}

// Needs the XCB connection and window set beforehand. A null connection or a window id of 0 fails
// with the same message as a failed vkCreateXcbSurfaceKHR.
void CZemriView::create_surface()
{
    constexpr std::u16string_view body = u"[3-A][5-1-A]  :  create_surface()   サーフェスの作成";
    write_trace(debug_switch, TraceArrow::enter, body);
    if (xcb_connection == nullptr || xcb_window == 0)
        return fatal(fatal_messages::surface_failed);
    VkXcbSurfaceCreateInfoKHR info{};
    info.sType = VK_STRUCTURE_TYPE_XCB_SURFACE_CREATE_INFO_KHR;
    info.connection = xcb_connection;
    info.window = xcb_window;
    if (!vk_created(vkCreateXcbSurfaceKHR(renderer.instance, &info, nullptr, &renderer.surface), renderer.surface))
        return fatal(fatal_messages::surface_failed);
    write_trace(debug_switch, TraceArrow::leave, body);
}

// Enables every feature the physical device reports, creates one queue in graphics_queue_family,
// and enables the device extensions listed in vk_init2.
void CZemriView::create_device()
{
    trace(TraceArrow::enter, u"3-2", u"create_device", u"論理デバイスの作成");
    RendererState& r = renderer;
    vkGetPhysicalDeviceFeatures(r.physical_device, &r.gpu_features);
    // With a single queue there is nothing to rank it against; 0.0 is the lowest value in the
    // allowed 0 to 1 range.
    const float priority = 0.0f;
    VkDeviceQueueCreateInfo queue{};
    queue.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
    queue.queueFamilyIndex = r.graphics_queue_family;
    queue.queueCount = 1;
    queue.pQueuePriorities = &priority;
    VkDeviceCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
    info.queueCreateInfoCount = 1;
    info.pQueueCreateInfos = &queue;
    info.enabledExtensionCount = r.device_extension_count;
    info.ppEnabledExtensionNames = r.device_extension_names;
    info.pEnabledFeatures = &r.gpu_features;
    if (!vk_created(vkCreateDevice(r.physical_device, &info, nullptr, &r.device), r.device))
        return fatal(fatal_messages::device_failed);
    trace(TraceArrow::leave, u"3-2", u"create_device", u"論理デバイスの作成");
}

// Creates the pool only when none exists, so a repeated call keeps the existing one. vk_init2
// clears the handle, so each full bring-up makes a new pool once the device exists.
void CZemriView::vk_init_command_pool()
{
    trace(TraceArrow::enter, u"33", u"vk_init_command_pool", u"コマンドプールの作成");
    if (renderer.command_pool == VK_NULL_HANDLE) {
        VkCommandPoolCreateInfo info{};
        info.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
        // Lets each command buffer be reset on its own, rather than only by resetting the whole
        // pool.
        info.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
        info.queueFamilyIndex = renderer.graphics_queue_family;
        if (!vk_created(vkCreateCommandPool(renderer.device, &info, nullptr, &renderer.command_pool),
                        renderer.command_pool))
            return fatal(fatal_messages::command_pool_failed);
    }
    trace(TraceArrow::leave, u"33", u"vk_init_command_pool", u"コマンドプールの作成");
}

// Counts error and warning messages in the view's renderer state, then traces one line describing
// the message. A message that has both the error and warning bits counts once, as an error. A null
// user_data skips the counts but still traces.
VKAPI_ATTR VkBool32 VKAPI_CALL CZemriView::debug_messenger_callback(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                                                    VkDebugUtilsMessageTypeFlagsEXT types,
                                                                    const VkDebugUtilsMessengerCallbackDataEXT* data,
                                                                    void* user_data)
{
    // Messages may come from the threads that build the pipelines: the counts grow atomically.
    if (auto* view = static_cast<CZemriView*>(user_data)) {
        if (severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT)
            std::atomic_ref<uint32_t>(view->renderer.debug_error_count).fetch_add(1);
        else if (severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT)
            std::atomic_ref<uint32_t>(view->renderer.debug_warning_count).fetch_add(1);
    }
    std::string prefix;
    // The chain takes the first set bit in the order verbose, info, warning, error, so any
    // combination of bits gets a single label.
    if (severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_VERBOSE_BIT_EXT)
        prefix = "VERBOSE : ";
    else if (severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_INFO_BIT_EXT)
        prefix = "INFO : ";
    else if (severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT)
        prefix = "WARNING : ";
    else if (severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT)
        prefix = "ERROR : ";
    // General excludes the other types, while validation and performance may combine. For example,
    // an error with both bits gives ERROR : VALIDATION|PERFORMANCE.
    if (types & VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT) {
        prefix += "GENERAL";
    } else {
        const bool validation = types & VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT;
        if (validation)
            prefix += "VALIDATION";
        if (types & VK_DEBUG_UTILS_MESSAGE_TYPE_PERFORMANCE_BIT_EXT) {
            if (validation)
                prefix += "|";
            prefix += "PERFORMANCE";
        }
    }
    // The text grows with the objects and labels it lists.
    std::string text;
    // messageIdNumber is printed signed, as the structure holds it.
    append_printf(text, "%s - Message Id Number: %d | Message Id Name: %s ||| %s ", prefix.c_str(),
                  data->messageIdNumber, or_empty(data->pMessageIdName), or_empty(data->pMessage));
    // An object whose name is null or empty is listed without the Name part.
    if (data->objectCount > 0) {
        append_printf(text, " ||| Objects - %d ", static_cast<int>(data->objectCount));
        for (uint32_t i = 0; i < data->objectCount; ++i) {
            const auto& object = data->pObjects[i];
            // The 64-bit handle is printed through %p as a pointer value.
            const void* handle = reinterpret_cast<const void*>(object.objectHandle);
            if (object.pObjectName != nullptr && object.pObjectName[0] != '\0')
                append_printf(text, " ||| Object[%d] - %s, Handle %p, Name \"%s\"\n", static_cast<int>(i),
                              vk_object_type_name(object.objectType), handle, object.pObjectName);
            else
                append_printf(text, " ||| Object[%d] - %s, Handle %p\n", static_cast<int>(i),
                              vk_object_type_name(object.objectType), handle);
        }
    }
    if (data->cmdBufLabelCount > 0) {
        append_printf(text, "\n\tCommand Buffer Labels - %d\n", static_cast<int>(data->cmdBufLabelCount));
        for (uint32_t i = 0; i < data->cmdBufLabelCount; ++i) {
            const auto& label = data->pCmdBufLabels[i];
            append_printf(text, "\t\tLabel[%d] - %s { %f, %f, %f, %f}\n", static_cast<int>(i),
                          or_empty(label.pLabelName), static_cast<double>(label.color[0]),
                          static_cast<double>(label.color[1]), static_cast<double>(label.color[2]),
                          static_cast<double>(label.color[3]));
        }
    }
    // The text is built as UTF-8 and passed to trace_line as UTF-16, which converts it back. A
    // message that is not valid UTF-8 is traced as a placeholder.
    const auto wide = utf8_to_utf16(text);
    trace_line(wide ? *wide : u"(debug message not valid UTF-8)");
    // VK_FALSE lets the Vulkan call that raised the message continue.
    return VK_FALSE;
}

// Maps an object type to its enum name for the callback; any type not listed here prints as
// Unhandled VkObjectType.
const char* CZemriView::vk_object_type_name(VkObjectType type)
{
    switch (type) {
    case VK_OBJECT_TYPE_UNKNOWN: return "VK_OBJECT_TYPE_UNKNOWN";
    case VK_OBJECT_TYPE_INSTANCE: return "VK_OBJECT_TYPE_INSTANCE";
    case VK_OBJECT_TYPE_PHYSICAL_DEVICE: return "VK_OBJECT_TYPE_PHYSICAL_DEVICE";
    case VK_OBJECT_TYPE_DEVICE: return "VK_OBJECT_TYPE_DEVICE";
    case VK_OBJECT_TYPE_QUEUE: return "VK_OBJECT_TYPE_QUEUE";
    case VK_OBJECT_TYPE_SEMAPHORE: return "VK_OBJECT_TYPE_SEMAPHORE";
    case VK_OBJECT_TYPE_COMMAND_BUFFER: return "VK_OBJECT_TYPE_COMMAND_BUFFER";
    case VK_OBJECT_TYPE_FENCE: return "VK_OBJECT_TYPE_FENCE";
    case VK_OBJECT_TYPE_DEVICE_MEMORY: return "VK_OBJECT_TYPE_DEVICE_MEMORY";
    case VK_OBJECT_TYPE_BUFFER: return "VK_OBJECT_TYPE_BUFFER";
    case VK_OBJECT_TYPE_IMAGE: return "VK_OBJECT_TYPE_IMAGE";
    case VK_OBJECT_TYPE_EVENT: return "VK_OBJECT_TYPE_EVENT";
    case VK_OBJECT_TYPE_QUERY_POOL: return "VK_OBJECT_TYPE_QUERY_POOL";
    case VK_OBJECT_TYPE_BUFFER_VIEW: return "VK_OBJECT_TYPE_BUFFER_VIEW";
    case VK_OBJECT_TYPE_IMAGE_VIEW: return "VK_OBJECT_TYPE_IMAGE_VIEW";
    case VK_OBJECT_TYPE_SHADER_MODULE: return "VK_OBJECT_TYPE_SHADER_MODULE";
    case VK_OBJECT_TYPE_PIPELINE_CACHE: return "VK_OBJECT_TYPE_PIPELINE_CACHE";
    case VK_OBJECT_TYPE_PIPELINE_LAYOUT: return "VK_OBJECT_TYPE_PIPELINE_LAYOUT";
    case VK_OBJECT_TYPE_RENDER_PASS: return "VK_OBJECT_TYPE_RENDER_PASS";
    case VK_OBJECT_TYPE_PIPELINE: return "VK_OBJECT_TYPE_PIPELINE";
    case VK_OBJECT_TYPE_DESCRIPTOR_SET_LAYOUT: return "VK_OBJECT_TYPE_DESCRIPTOR_SET_LAYOUT";
    case VK_OBJECT_TYPE_SAMPLER: return "VK_OBJECT_TYPE_SAMPLER";
    case VK_OBJECT_TYPE_DESCRIPTOR_POOL: return "VK_OBJECT_TYPE_DESCRIPTOR_POOL";
    case VK_OBJECT_TYPE_DESCRIPTOR_SET: return "VK_OBJECT_TYPE_DESCRIPTOR_SET";
    case VK_OBJECT_TYPE_FRAMEBUFFER: return "VK_OBJECT_TYPE_FRAMEBUFFER";
    case VK_OBJECT_TYPE_COMMAND_POOL: return "VK_OBJECT_TYPE_COMMAND_POOL";
    case VK_OBJECT_TYPE_SURFACE_KHR: return "VK_OBJECT_TYPE_SURFACE_KHR";
    case VK_OBJECT_TYPE_SWAPCHAIN_KHR: return "VK_OBJECT_TYPE_SWAPCHAIN_KHR";
    case VK_OBJECT_TYPE_DISPLAY_KHR: return "VK_OBJECT_TYPE_DISPLAY_KHR";
    case VK_OBJECT_TYPE_DISPLAY_MODE_KHR: return "VK_OBJECT_TYPE_DISPLAY_MODE_KHR";
    case VK_OBJECT_TYPE_DEBUG_REPORT_CALLBACK_EXT: return "VK_OBJECT_TYPE_DEBUG_REPORT_CALLBACK_EXT";
    case VK_OBJECT_TYPE_DESCRIPTOR_UPDATE_TEMPLATE: return "VK_OBJECT_TYPE_DESCRIPTOR_UPDATE_TEMPLATE";
    case VK_OBJECT_TYPE_DEBUG_UTILS_MESSENGER_EXT: return "VK_OBJECT_TYPE_DEBUG_UTILS_MESSENGER_EXT";
    case VK_OBJECT_TYPE_SAMPLER_YCBCR_CONVERSION: return "VK_OBJECT_TYPE_SAMPLER_YCBCR_CONVERSION";
    case VK_OBJECT_TYPE_VALIDATION_CACHE_EXT: return "VK_OBJECT_TYPE_VALIDATION_CACHE_EXT";
    default: return "Unhandled VkObjectType";
    }
}
