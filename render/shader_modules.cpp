// The 23 shader modules, made from the embedded SPIR-V in slot order.
#include "view/zemri_view.h"

#include "render/fatal_messages.h"
#include "render/vk_created.h"

namespace {

// Slots 0 to 14 hold vertex modules, 15 to 19 fragment modules, and 20 up to kShaderModuleCount
// compute modules; init_vs, init_fs and init_compute_shader each build one of these half-open
// ranges.
constexpr int kFirstFragmentSlot = 15;
constexpr int kFirstComputeSlot = 20;

} // namespace

// Wraps one SPIR-V word array in a module; size is in bytes, as codeSize expects, not in words. On
// failure the fatal path runs and a null handle is returned without the leave trace.
VkShaderModule CZemriView::init_shader_module(const uint32_t* code, size_t size)
{
    trace(TraceArrow::enter, u"34-3", u"init_shader_module", u"シェーダモジュールの作成");
    VkShaderModuleCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
    info.codeSize = size;
    info.pCode = code;
    VkShaderModule module = VK_NULL_HANDLE;
    // A pipeline cannot be built from a module that failed.
    if (!vk_created(vkCreateShaderModule(renderer.device, &info, nullptr, &module), module)) {
        fatal(fatal_messages::shader_module_failed);
        return VK_NULL_HANDLE;
    }
    trace(TraceArrow::leave, u"34-3", u"init_shader_module", u"シェーダモジュールの作成");
    return module;
}

void CZemriView::init_shader_range(int first, int end)
{
    // Each module lands in the slot of the code it was built from, so a pipeline finds its stage
    // by slot index.
    for (int slot = first; slot < end; ++slot) {
        const ShaderCode& code = shader_code(slot);
        renderer.shader_modules[slot] = init_shader_module(code.words, code.size_bytes);
    }
}

void CZemriView::vk_init_shader()
{
    trace(TraceArrow::enter, u"34", u"vk_init_shader", u"シェーダの読み込み");
    init_vs();
    init_fs();
    init_compute_shader();
    trace(TraceArrow::leave, u"34", u"vk_init_shader", u"シェーダの読み込み");
}

void CZemriView::init_vs()
{
    trace(TraceArrow::enter, u"34-1", u"init_vs", u"Vertex Shader のシェーダモジュールを作成する");
    init_shader_range(0, kFirstFragmentSlot);
    trace(TraceArrow::leave, u"34-1", u"init_vs", u"Vertex Shader のシェーダモジュールを作成する");
}

void CZemriView::init_fs()
{
    trace(TraceArrow::enter, u"34-2", u"init_fs", u"Fragment Shader のシェーダモジュールを作成する");
    init_shader_range(kFirstFragmentSlot, kFirstComputeSlot);
    trace(TraceArrow::leave, u"34-2", u"init_fs", u"Fragment Shader のシェーダモジュールを作成する");
}

void CZemriView::init_compute_shader()
{
    // This step's line has two blanks before its description.
    constexpr std::u16string_view body =
        u"[34-5]  :  init_compute_shader()  Compute Shader (勾配色計算、断面計算) のシェーダモジュールを作成する";
    write_trace(debug_switch, TraceArrow::enter, body);
    // The compute range ends at kShaderModuleCount, so every slot from 20 on is a compute stage.
    init_shader_range(kFirstComputeSlot, kShaderModuleCount);
    write_trace(debug_switch, TraceArrow::leave, body);
}
