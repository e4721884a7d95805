// The 23 shader programs as SPIR-V 1.0 word arrays embedded in the program, in the slot order of the
// renderer's shader module array: vs_1 .. vs_15 (slots 0..14), fs_1 .. fs_5 (15..19), cs_1 .. cs_3
// (20..22). vs_9 and vs_11 are the same words as vs_4 and vs_6; each still has its own slot.
#pragma once

#include <cstddef>
#include <cstdint>

enum class ShaderStage { vertex, fragment, compute };

struct ShaderCode {
    const char* label;      // "vs_1" .. "cs_3"
    ShaderStage stage;
    const uint32_t* words;  // aligned to 4 bytes, valid for the life of the program
    size_t size_bytes;      // a whole number of words
};

inline constexpr int kShaderModuleCount = 23;

// The program of one slot, 0..22. Any other slot gives a record with no words (size 0, label "").
const ShaderCode& shader_code(int slot);
