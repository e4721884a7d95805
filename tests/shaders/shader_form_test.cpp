// The form of the 23 embedded programs: valid SPIR-V 1.0 for Vulkan 1.0, one entry point "main",
// the capabilities and execution modes each stage needs, and the programs that share their words.
#include "shaders/shader_code.h"
#include "tests/shaders/spirv_reflect.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Fixed path of the validator. The test expects exit status 0, and any other status fails it.
constexpr const char* kSpirvValidator = "/usr/bin/spirv-val";

// Reads a module as the interface tests do: a parse failure is non-fatal, and the module is still
// returned.
spirv::Module parsed(int slot) {
    const ShaderCode& code = shader_code(slot);
    spirv::Module module;
    EXPECT_TRUE(module.parse(code.words, code.size_bytes / 4)) << code.label;
    return module;
}

// A copy of the module's words, so vector equality compares two programs word for word.
std::vector<uint32_t> words_of(int slot) {
    const ShaderCode& code = shader_code(slot);
    return std::vector<uint32_t>(code.words, code.words + code.size_bytes / 4);
}

// Runs the validator on the words written to a temporary file; its exit status.
int validate(const ShaderCode& code) {
    // mkstemp replaces the six X characters and creates the file; the function returns -1 when
    // that fails.
    char path[] = "/tmp/zemri-shader-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        return -1;
    }
    const ssize_t written = write(fd, code.words, code.size_bytes);
    close(fd);
    int status = -1;
    // A short write leaves status at -1 and the validator is never run. Once the file exists, it
    // is removed on every path.
    if (written == static_cast<ssize_t>(code.size_bytes)) {
        const std::string command = std::string(kSpirvValidator) + " --target-env vulkan1.0 " + path;
        // This is the raw value from std::system, which is 0 only when the command exits with 0.
        status = std::system(command.c_str());
    }
    unlink(path);
    return status;
}

// Instructions without debug names, with the Binding literal of `variable` replaced by 0.
std::vector<spirv::Instruction> without_names_and_binding(const spirv::Module& module, const std::string& variable) {
    // The id may be absent, and then no binding is rewritten.
    const auto target = module.id_named(variable);
    std::vector<spirv::Instruction> kept;
    // Each instruction is copied, so the module itself is unchanged. Names are dropped so that
    // differing record names do not count. Decorate operands are the target, the decoration and
    // the literal, so operand 2 is the binding number.
    for (spirv::Instruction instruction : module.instructions()) {
        if (instruction.opcode == spirv::op_name || instruction.opcode == spirv::op_member_name) {
            continue;
        }
        if (instruction.opcode == spirv::op_decorate && target && instruction.operands.at(0) == *target &&
            instruction.operands.at(1) == spirv::decoration_binding) {
            instruction.operands.at(2) = 0;
        }
        kept.push_back(instruction);
    }
    return kept;
}

// Requires the same opcodes and operands in the same order.
bool same_instructions(const std::vector<spirv::Instruction>& a, const std::vector<spirv::Instruction>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].opcode != b[i].opcode || a[i].operands != b[i].operands) {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(ShaderModuleSet, SlotsHoldTheProgramsInOrderWithWholeAlignedWords) {
    const char* labels[kShaderModuleCount] = {"vs_1", "vs_2", "vs_3", "vs_4", "vs_5", "vs_6", "vs_7", "vs_8",
                                              "vs_9", "vs_10", "vs_11", "vs_12", "vs_13", "vs_14", "vs_15", "fs_1",
                                              "fs_2", "fs_3", "fs_4", "fs_5", "cs_1", "cs_2", "cs_3"};
    for (int slot = 0; slot < kShaderModuleCount; ++slot) {
        const ShaderCode& code = shader_code(slot);
        SCOPED_TRACE(labels[slot]);
        EXPECT_STREQ(code.label, labels[slot]);
        // Slots 0 to 14 are vertex programs, 15 to 19 fragment programs and 20 to 22 compute
        // programs.
        const ShaderStage stage = slot < 15 ? ShaderStage::vertex : slot < 20 ? ShaderStage::fragment : ShaderStage::compute;
        EXPECT_EQ(code.stage, stage);
        ASSERT_NE(code.words, nullptr);
        // The SPIR-V header is five words, 20 bytes, so at least one instruction must follow it.
        // Whole words and 4-byte alignment let the bytes be read as uint32_t.
        EXPECT_GT(code.size_bytes, 20u);
        EXPECT_EQ(code.size_bytes % 4, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(code.words) % 4, 0u);
    }
}

TEST(ShaderModuleSet, SlotsOutsideTheSetHaveNoCode) {
    // Slots below zero, at the count, and far beyond it.
    for (int slot : {-1, kShaderModuleCount, 1000}) {
        EXPECT_EQ(shader_code(slot).words, nullptr);
        EXPECT_EQ(shader_code(slot).size_bytes, 0u);
    }
}

TEST(ShaderModuleSet, EveryModulePassesTheValidatorForVulkan10) {
    for (int slot = 0; slot < kShaderModuleCount; ++slot) {
        EXPECT_EQ(validate(shader_code(slot)), 0) << shader_code(slot).label;
    }
}

TEST(ShaderModuleSet, EveryModuleIsSpirv10WithOneEntryPointMainOfItsStage) {
    for (int slot = 0; slot < kShaderModuleCount; ++slot) {
        const ShaderCode& code = shader_code(slot);
        SCOPED_TRACE(code.label);
        const spirv::Module module = parsed(slot);
        // 0x00010000 is the SPIR-V version word for 1.0, with the major version in bits 16 to 23.
        EXPECT_EQ(module.version(), 0x00010000u);
        ASSERT_EQ(module.entry_points().size(), 1u);
        EXPECT_EQ(module.entry_points()[0].name, "main");
        const uint32_t model = code.stage == ShaderStage::vertex     ? spirv::model_vertex
                               : code.stage == ShaderStage::fragment ? spirv::model_fragment
                                                                     : spirv::model_compute;
        EXPECT_EQ(module.entry_points()[0].model, model);
        EXPECT_TRUE(module.has_capability(spirv::capability_shader));
        // Debug names are kept.
        EXPECT_EQ(module.name_of(module.entry_points()[0].function), "main");
    }
}

TEST(ShaderModuleSet, ExactlyTheFiveSectionClippingProgramsDeclareClipDistance) {
    const std::set<std::string> clipping = {"vs_1", "vs_2", "vs_3", "vs_7", "vs_8"};
    for (int slot = 0; slot < kShaderModuleCount; ++slot) {
        const std::string label = shader_code(slot).label;
        EXPECT_EQ(parsed(slot).has_capability(spirv::capability_clip_distance), clipping.count(label) == 1) << label;
    }
}

TEST(ShaderModuleSet, FragmentProgramsUseUpperLeftOriginAndComputeProgramsGroupsOf1024) {
    for (int slot = 15; slot < 20; ++slot) {
        EXPECT_TRUE(parsed(slot).execution_mode(spirv::mode_origin_upper_left).has_value()) << slot;
    }
    for (int slot = 20; slot < 23; ++slot) {
        const auto local_size = parsed(slot).execution_mode(spirv::mode_local_size);
        ASSERT_TRUE(local_size.has_value()) << slot;
        EXPECT_EQ(*local_size, (std::vector<uint32_t>{1024, 1, 1})) << slot;
    }
}

TEST(ShaderModuleSet, Vs9AndVs11AreTheWordsOfVs4AndVs6) {
    // Slots 8 and 10 are vs_9 and vs_11, and slots 3 and 5 are vs_4 and vs_6. The last check keeps
    // the two pairs distinct.
    EXPECT_EQ(words_of(8), words_of(3));
    EXPECT_EQ(words_of(10), words_of(5));
    EXPECT_NE(words_of(3), words_of(5));
}

TEST(ShaderModuleSet, TextProgramsDifferOnlyInTheBindingOfTheirFontImage) {
    // Slots 17 to 19 are fs_3, fs_4 and fs_5. When i = 0, fs_3 is compared with itself, so only
    // its binding is really tested.
    const uint32_t expected_binding[] = {2, 3, 4};
    for (int i = 0; i < 3; ++i) {
        const spirv::Module module = parsed(17 + i);
        const auto sampler = module.variable_named("samplerFont");
        ASSERT_TRUE(sampler.has_value());
        EXPECT_EQ(module.decoration(sampler->id, spirv::decoration_binding), expected_binding[i]);
        EXPECT_EQ(module.decoration(sampler->id, spirv::decoration_descriptor_set), 0u);
        // The word counts must be equal, and so must the instructions once names and the sampler's
        // binding are set aside.
        EXPECT_EQ(words_of(17 + i).size(), words_of(17).size());
        EXPECT_TRUE(same_instructions(without_names_and_binding(module, "samplerFont"),
                                      without_names_and_binding(parsed(17), "samplerFont")));
    }
}

TEST(ShaderModuleSet, DraftProgramsDifferOnlyInOutputBindingAndRecordName) {
    const spirv::Module draft = parsed(20);
    const spirv::Module draft_inv = parsed(21);
    EXPECT_TRUE(draft.id_named("draft_storage").has_value());
    EXPECT_FALSE(draft.id_named("draft_inv_storage").has_value());
    EXPECT_TRUE(draft_inv.id_named("draft_inv_storage").has_value());
    // cs_1 writes at binding 6 and cs_2 at binding 7. Apart from that binding and the names, their
    // instructions must agree.
    EXPECT_EQ(draft.decoration(draft.variable_named("outputData")->id, spirv::decoration_binding), 6u);
    EXPECT_EQ(draft_inv.decoration(draft_inv.variable_named("outputData")->id, spirv::decoration_binding), 7u);
    EXPECT_TRUE(same_instructions(without_names_and_binding(draft, "outputData"),
                                  without_names_and_binding(draft_inv, "outputData")));
}
