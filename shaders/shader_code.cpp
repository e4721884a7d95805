// The table of embedded programs. The word arrays are generated at build time (embed_spirv.cmake).
#include "shaders/shader_code.h"

// Declares, for one label, the generated word array and its size in bytes, with external linkage
// so the definitions come from the generated sources.
#define ZEMRI_DECLARE_SPIRV(label)          \
    extern const uint32_t spirv_##label[]; \
    extern const size_t spirv_##label##_size_bytes;

// Twenty-one arrays are declared: vertex 1 to 8, 10 and 12 to 15, fragment 1 to 5 and compute 1 to
// 3; vs_9 and vs_11 have none of their own.
ZEMRI_DECLARE_SPIRV(vs_1)
ZEMRI_DECLARE_SPIRV(vs_2)
ZEMRI_DECLARE_SPIRV(vs_3)
ZEMRI_DECLARE_SPIRV(vs_4)
ZEMRI_DECLARE_SPIRV(vs_5)
ZEMRI_DECLARE_SPIRV(vs_6)
ZEMRI_DECLARE_SPIRV(vs_7)
ZEMRI_DECLARE_SPIRV(vs_8)
ZEMRI_DECLARE_SPIRV(vs_10)
ZEMRI_DECLARE_SPIRV(vs_12)
ZEMRI_DECLARE_SPIRV(vs_13)
ZEMRI_DECLARE_SPIRV(vs_14)
ZEMRI_DECLARE_SPIRV(vs_15)
ZEMRI_DECLARE_SPIRV(fs_1)
ZEMRI_DECLARE_SPIRV(fs_2)
ZEMRI_DECLARE_SPIRV(fs_3)
ZEMRI_DECLARE_SPIRV(fs_4)
ZEMRI_DECLARE_SPIRV(fs_5)
ZEMRI_DECLARE_SPIRV(cs_1)
ZEMRI_DECLARE_SPIRV(cs_2)
ZEMRI_DECLARE_SPIRV(cs_3)

namespace {

// Packs one table row: label, stage, word pointer and byte size.
ShaderCode entry(const char* label, ShaderStage stage, const uint32_t* words, size_t size_bytes) {
    return ShaderCode{label, stage, words, size_bytes};
}

// Built on first use, after every generated array is initialised.
const ShaderCode* shader_table() {
    using S = ShaderStage;
    // A function-local static is built once, thread-safely, on the first call. The row index is
    // the slot number; rows vs_9 and vs_11 reuse the words of vs_4 and vs_6 under their own
    // labels.
    static const ShaderCode table[kShaderModuleCount] = {
        entry("vs_1", S::vertex, spirv_vs_1, spirv_vs_1_size_bytes),
        entry("vs_2", S::vertex, spirv_vs_2, spirv_vs_2_size_bytes),
        entry("vs_3", S::vertex, spirv_vs_3, spirv_vs_3_size_bytes),
        entry("vs_4", S::vertex, spirv_vs_4, spirv_vs_4_size_bytes),
        entry("vs_5", S::vertex, spirv_vs_5, spirv_vs_5_size_bytes),
        entry("vs_6", S::vertex, spirv_vs_6, spirv_vs_6_size_bytes),
        entry("vs_7", S::vertex, spirv_vs_7, spirv_vs_7_size_bytes),
        entry("vs_8", S::vertex, spirv_vs_8, spirv_vs_8_size_bytes),
        entry("vs_9", S::vertex, spirv_vs_4, spirv_vs_4_size_bytes),
        entry("vs_10", S::vertex, spirv_vs_10, spirv_vs_10_size_bytes),
        entry("vs_11", S::vertex, spirv_vs_6, spirv_vs_6_size_bytes),
        entry("vs_12", S::vertex, spirv_vs_12, spirv_vs_12_size_bytes),
        entry("vs_13", S::vertex, spirv_vs_13, spirv_vs_13_size_bytes),
        entry("vs_14", S::vertex, spirv_vs_14, spirv_vs_14_size_bytes),
        entry("vs_15", S::vertex, spirv_vs_15, spirv_vs_15_size_bytes),
        entry("fs_1", S::fragment, spirv_fs_1, spirv_fs_1_size_bytes),
        entry("fs_2", S::fragment, spirv_fs_2, spirv_fs_2_size_bytes),
        entry("fs_3", S::fragment, spirv_fs_3, spirv_fs_3_size_bytes),
        entry("fs_4", S::fragment, spirv_fs_4, spirv_fs_4_size_bytes),
        entry("fs_5", S::fragment, spirv_fs_5, spirv_fs_5_size_bytes),
        entry("cs_1", S::compute, spirv_cs_1, spirv_cs_1_size_bytes),
        entry("cs_2", S::compute, spirv_cs_2, spirv_cs_2_size_bytes),
        entry("cs_3", S::compute, spirv_cs_3, spirv_cs_3_size_bytes),
    };
    return table;
}

} // namespace

// Maps a slot number to its row; slot 0 is vs_1 and slot 8 is vs_9.
const ShaderCode& shader_code(int slot) {
    // Static so the returned reference stays valid; its null words and zero size mark an
    // out-of-range slot such as -1.
    static const ShaderCode none{"", ShaderStage::vertex, nullptr, 0};
    if (slot < 0 || slot >= kShaderModuleCount) {
        return none;
    }
    return shader_table()[slot];
}
