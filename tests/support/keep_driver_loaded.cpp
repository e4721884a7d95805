// Linked into the gpu and gui tests of a sanitizer build. LeakSanitizer looks for leaks when the
// process ends, after the Vulkan loader has unloaded the software device's driver: memory the
// driver keeps for the life of the process is then reachable from nowhere and reported as leaked.
// Holding a reference of our own keeps the driver loaded to the end.
#include <dlfcn.h>

namespace {

[[maybe_unused]] const void* const kDriver = dlopen("libvulkan_lvp.so", RTLD_NOW | RTLD_NODELETE);

} // namespace
