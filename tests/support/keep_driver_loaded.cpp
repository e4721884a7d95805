// Linked into the gpu and gui tests of a sanitizer build. LeakSanitizer looks for leaks when the
// process ends, after the Vulkan loader has unloaded the software device's driver and the
// validation layer: memory they keep for the life of the process is then reachable from nowhere
// and reported as leaked, from code that can no longer be named. Holding references of our own
// keeps both loaded to the end, so the driver's memory stays reachable and the layer's own leaks
// carry its name for the suppression list.
#include <dlfcn.h>

namespace {

[[maybe_unused]] const void* const kDriver = dlopen("libvulkan_lvp.so", RTLD_NOW | RTLD_NODELETE);
[[maybe_unused]] const void* const kValidationLayer =
    dlopen("libVkLayer_khronos_validation.so", RTLD_NOW | RTLD_NODELETE);

} // namespace
