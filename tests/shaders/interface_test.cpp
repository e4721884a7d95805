// The processor-side records against the compiled programs: every block, member offset, matrix and
// array stride reflected from the modules equals the C++ record, and the programs declare the blocks
// and interface variables at the bindings and locations the renderer feeds.
#include "shaders/shader_code.h"
#include "shaders/shader_interface.h"
#include "tests/shaders/spirv_reflect.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// One expected member of a block: the name the module's debug names must give it and its byte
// offset in the C++ record.
struct MemberLayout {
    const char* name;
    size_t offset;
};

// Stringizes the field, so the member name checked in the module is the exact C++ spelling, and
// offsetof gives the record's offset; renaming a field on one side only fails the name comparison.
#define MEMBER(record, name) MemberLayout{#name, offsetof(record, name)}

// Members of buf in declaration order. expect_members compares by index, so this order must match
// both the record and the block in the modules. The whole-block test also requires sizeof(buf) to
// be the last offset here plus 16.
const std::vector<MemberLayout> kUniformMembers = {
    MEMBER(buf, mvp), MEMBER(buf, mv), MEMBER(buf, draftDirection), MEMBER(buf, draftRange),
    MEMBER(buf, material_ambient), MEMBER(buf, material_diffuse), MEMBER(buf, material_specular),
    MEMBER(buf, light_model_ambient), MEMBER(buf, light0_ambient), MEMBER(buf, light0_diffuse),
    MEMBER(buf, light0_specular), MEMBER(buf, light0_position), MEMBER(buf, light1_ambient),
    MEMBER(buf, light1_diffuse), MEMBER(buf, light1_specular), MEMBER(buf, light1_position),
    MEMBER(buf, light2_ambient), MEMBER(buf, light2_diffuse), MEMBER(buf, light2_specular),
    MEMBER(buf, light2_position), MEMBER(buf, light3_ambient), MEMBER(buf, light3_diffuse),
    MEMBER(buf, light3_specular), MEMBER(buf, light3_position), MEMBER(buf, material_shininess),
};
// Only the two matrices of CoordinateBuf; the record must end 64 bytes after mv, the size of one
// 4x4 float matrix.
const std::vector<MemberLayout> kCoordinateMembers = {MEMBER(CoordinateBuf, mvp), MEMBER(CoordinateBuf, mv)};
// The push-constant test requires the record to end 4 bytes after fNormalInverse, the last entry
// here.
const std::vector<MemberLayout> kPushMembers = {
    MEMBER(PushConstants, color),           MEMBER(PushConstants, v4SizeVisible),
    MEMBER(PushConstants, uSectionType),    MEMBER(PushConstants, fSectionPos),
    MEMBER(PushConstants, fSectionInverse), MEMBER(PushConstants, fNormalInverse),
};
// Nine members of the facet record that all three compute programs read. Together they must fill
// 18 floats: three vertices of six floats, as the section tests write them.
const std::vector<MemberLayout> kFacetMembers = {
    MEMBER(vertex_storage, x0y0),   MEMBER(vertex_storage, z0nx0), MEMBER(vertex_storage, ny0nz0),
    MEMBER(vertex_storage, x1y1),   MEMBER(vertex_storage, z1nx1), MEMBER(vertex_storage, ny1nz1),
    MEMBER(vertex_storage, x2y2),   MEMBER(vertex_storage, z2nx2), MEMBER(vertex_storage, ny2nz2),
};
// Offsets taken from draft_storage also stand for draft_inv_storage, because the storage test
// checks both records against this one list.
const std::vector<MemberLayout> kDraftMembers = {MEMBER(draft_storage, color0), MEMBER(draft_storage, color1),
                                                 MEMBER(draft_storage, color2)};
// The three members of the record cs_3 writes for each facet; segment_of in the section tests
// reads the two points from them in this order.
const std::vector<MemberLayout> kSectionMembers = {MEMBER(section_line_storage, x0y0),
                                                   MEMBER(section_line_storage, z0x1),
                                                   MEMBER(section_line_storage, y1z1)};
#undef MEMBER

// size_bytes / 4 turns the byte length into a word count. A parse failure is recorded as a
// non-fatal failure naming the program, and the module is still returned, so later checks on it
// report their own failures.
spirv::Module parsed(int slot) {
    const ShaderCode& code = shader_code(slot);
    spirv::Module module;
    EXPECT_TRUE(module.parse(code.words, code.size_bytes / 4)) << code.label;
    return module;
}

// Linear search over every slot. It returns -1 for a label that no slot has, and shader_code has
// no words for that slot.
int slot_of(const std::string& label) {
    for (int slot = 0; slot < kShaderModuleCount; ++slot) {
        if (label == shader_code(slot).label) {
            return slot;
        }
    }
    return -1;
}

// The size check is an assertion, so the loop never indexes past the shorter list. Members are
// compared pairwise in order. A missing offset stops the helper, and a stride of 16 bytes is
// required only of members that carry a matrix stride.
void expect_members(const spirv::Module& module, uint32_t struct_type, const std::vector<MemberLayout>& expected) {
    const std::vector<spirv::Member> members = module.members_of(struct_type);
    ASSERT_EQ(members.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(members[i].name, expected[i].name);
        ASSERT_TRUE(members[i].offset.has_value()) << expected[i].name;
        EXPECT_EQ(*members[i].offset, expected[i].offset) << expected[i].name;
        if (members[i].matrix_stride) {
            EXPECT_EQ(*members[i].matrix_stride, 16u) << expected[i].name;
        }
    }
}

// A uniform block: the variable's block type, its binding in set 0 and its members.
void expect_uniform_block(const spirv::Module& module, const char* variable, const char* block, uint32_t binding,
                          const std::vector<MemberLayout>& members) {
    // An assertion here leaves only this helper, so the caller's loop goes on to the next program.
    const auto found = module.variable_named(variable);
    ASSERT_TRUE(found.has_value()) << variable;
    EXPECT_EQ(found->storage_class, spirv::storage_uniform);
    EXPECT_EQ(module.name_of(found->type), block);
    // Block marks a uniform block; the storage helper below expects BufferBlock on its type
    // instead.
    EXPECT_TRUE(module.decorated(found->type, spirv::decoration_block));
    EXPECT_EQ(module.decoration(found->id, spirv::decoration_descriptor_set), 0u);
    EXPECT_EQ(module.decoration(found->id, spirv::decoration_binding), binding);
    expect_members(module, found->type, members);
}

// A storage block of one runtime array of records: binding, block name, array name, stride, record.
struct StorageShape {
    const char* variable;
    const char* block;
    uint32_t binding;
    const char* array;
    const char* record;
    size_t stride;
    const std::vector<MemberLayout>* members;
};

void expect_storage_block(const spirv::Module& module, const StorageShape& shape) {
    // The trace names the variable beneath the caller's program trace, so a failure shows both.
    SCOPED_TRACE(shape.variable);
    const auto found = module.variable_named(shape.variable);
    ASSERT_TRUE(found.has_value());
    // SPIR-V 1.0 expresses a storage buffer as a Uniform variable of a BufferBlock type.
    EXPECT_EQ(found->storage_class, spirv::storage_uniform);
    EXPECT_EQ(module.name_of(found->type), shape.block);
    EXPECT_TRUE(module.decorated(found->type, spirv::decoration_buffer_block));
    EXPECT_EQ(module.decoration(found->id, spirv::decoration_descriptor_set), 0u);
    EXPECT_EQ(module.decoration(found->id, spirv::decoration_binding), shape.binding);
    // The block must hold exactly one member at offset 0: a runtime array whose stride equals
    // sizeof of the C++ record. Record i of the buffer then lies at i times that size on both
    // sides.
    const std::vector<spirv::Member> block = module.members_of(found->type);
    ASSERT_EQ(block.size(), 1u);
    EXPECT_EQ(block[0].name, shape.array);
    // offset is optional, and comparing it with 0u also fails when the module gives no offset.
    EXPECT_EQ(block[0].offset, 0u);
    EXPECT_TRUE(module.is_runtime_array(block[0].type));
    EXPECT_EQ(module.decoration(block[0].type, spirv::decoration_array_stride), shape.stride);
    // The array's element type is the record; its name and members are checked as a uniform
    // block's are.
    const auto record = module.element_of(block[0].type);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(module.name_of(*record), shape.record);
    expect_members(module, *record, *shape.members);
}

// Parses every slot and keeps the labels whose variable of this name has the given storage class;
// a variable of the same name in another class is not counted. Comparing the set with the expected
// one ignores order and catches both missing and extra programs.
std::set<std::string> labels_declaring(const char* variable, uint32_t storage_class) {
    std::set<std::string> labels;
    for (int slot = 0; slot < kShaderModuleCount; ++slot) {
        const auto found = parsed(slot).variable_named(variable);
        if (found && found->storage_class == storage_class) {
            labels.insert(shader_code(slot).label);
        }
    }
    return labels;
}

} // namespace

TEST(ShaderInterface, TheMainUniformBlockIsDeclaredWholeAtBinding0ByItsProgramsOnly) {
    // vs_12 to vs_15 and the fragment programs are left out, so they must not declare ubuf as a
    // uniform at all.
    const std::set<std::string> expected = {"vs_1", "vs_2", "vs_3", "vs_4", "vs_5", "vs_6", "vs_7", "vs_8",
                                            "vs_9", "vs_10", "vs_11", "cs_1", "cs_2", "cs_3"};
    EXPECT_EQ(labels_declaring("ubuf", spirv::storage_uniform), expected); // vs_5's is the coordinate block
    for (const std::string& label : expected) {
        SCOPED_TRACE(label);
        // vs_5 uses the same variable and block names, but with the coordinate record at its own
        // binding.
        if (label == "vs_5") {
            expect_uniform_block(parsed(slot_of(label)), "ubuf", "buf", kBindingCoordinateUniform, kCoordinateMembers);
        } else {
            expect_uniform_block(parsed(slot_of(label)), "ubuf", "buf", kBindingUniform, kUniformMembers);
        }
    }
    // Each record must end one slot past its last member: 16 bytes for buf, and a whole 64-byte
    // matrix for CoordinateBuf.
    EXPECT_EQ(kUniformMembers.back().offset + 16, sizeof(buf));
    EXPECT_EQ(kCoordinateMembers.back().offset + 64, sizeof(CoordinateBuf));
}

TEST(ShaderInterface, ThePushConstantBlockMatchesTheRecordInEveryProgramThatDeclaresIt) {
    const std::set<std::string> expected = {"vs_1", "vs_2", "vs_3", "vs_6", "vs_7", "vs_8",
                                            "vs_10", "vs_11", "cs_1", "cs_2", "cs_3"};
    // Push-constant blocks take no descriptor set or binding in Vulkan, so only the variable, its
    // type name constants and the members are checked.
    EXPECT_EQ(labels_declaring("PushConstants", spirv::storage_push_constant), expected);
    for (const std::string& label : expected) {
        SCOPED_TRACE(label);
        const spirv::Module module = parsed(slot_of(label));
        const auto found = module.variable_named("PushConstants");
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(module.name_of(found->type), "constants");
        expect_members(module, found->type, kPushMembers);
    }
    // PushConstants must end 4 bytes after the offset of its last member.
    EXPECT_EQ(kPushMembers.back().offset + 4, sizeof(PushConstants));
}

// Slots 20 to 22 hold cs_1, cs_2 and cs_3. All three read facets at kBindingFacets. Each has a
// second block: cs_1 writes draft colours, cs_2 inverse draft colours and cs_3 section lines.
TEST(ShaderInterface, StorageRecordsOfTheComputeProgramsMatchTheRecords) {
    const StorageShape facets{"sourceData", "InputBuffer", kBindingFacets, "facet_position", "vertex_storage",
                              sizeof(vertex_storage), &kFacetMembers};
    const StorageShape draft{"outputData", "OutputBuffer", kBindingDraftColours, "facet_color", "draft_storage",
                             sizeof(draft_storage), &kDraftMembers};
    const StorageShape draft_inv{"outputData", "OutputBuffer", kBindingDraftInvColours, "facet_color",
                                 "draft_inv_storage", sizeof(draft_inv_storage), &kDraftMembers};
    const StorageShape section{"outputData1", "OutputBuffer1", kBindingSectionLines, "facet_section_line",
                               "section_line_storage", sizeof(section_line_storage), &kSectionMembers};
    for (int slot = 20; slot < 23; ++slot) {
        SCOPED_TRACE(shader_code(slot).label);
        expect_storage_block(parsed(slot), facets);
    }
    expect_storage_block(parsed(20), draft);
    expect_storage_block(parsed(21), draft_inv);
    expect_storage_block(parsed(22), section);
    // Three vertices of six floats each, the layout that append_facet in the section tests writes.
    EXPECT_EQ(sizeof(vertex_storage), 18 * sizeof(float));
}

// Scans every instruction for a member decoration of InputBuffer that carries NonWritable. The
// opcode test comes first, so operands[2] is read only from member decorations, whose operands are
// the struct, the member index and the decoration. A match on any one member passes.
TEST(ShaderInterface, TheFacetBufferIsReadOnly) {
    for (int slot = 20; slot < 23; ++slot) {
        const spirv::Module module = parsed(slot);
        bool non_writable = false;
        for (const spirv::Instruction& instruction : module.instructions()) {
            non_writable |= instruction.opcode == spirv::op_member_decorate &&
                            module.name_of(instruction.operands[0]) == "InputBuffer" &&
                            instruction.operands[2] == spirv::decoration_non_writable;
        }
        EXPECT_TRUE(non_writable) << shader_code(slot).label;
    }
}

// Each row names a program and the locations of its interface variables. A vertex output and the
// fragment input it feeds share a location, such as frag_color at 1 in vs_1 and fs_1. vs_9 and
// vs_11 are absent because their words equal those of vs_4 and vs_6. fs_4 and fs_5 are absent
// because they differ from fs_3 only in a binding.
TEST(ShaderInterface, InterfaceVariablesSitAtTheLocationsOfTheVertexFormats) {
    struct Located {
        const char* label;
        std::vector<std::pair<const char*, uint32_t>> variables;
    };
    const std::vector<Located> table = {
        {"vs_1", {{"position", 0}, {"normal", 1}, {"frag_color", 1}}},
        {"vs_2", {{"position", 0}, {"normal", 1}, {"frag_color", 1}}},
        {"vs_3", {{"position", 0}, {"normal", 1}, {"color", 2}, {"frag_color", 1}}},
        {"vs_4", {{"position", 0}, {"color", 1}, {"frag_color", 1}}},
        {"vs_5", {{"position", 0}, {"color", 1}, {"frag_color", 1}}},
        {"vs_6", {{"position", 0}, {"frag_color", 1}}},
        {"vs_7", {{"position", 0}, {"normal", 1}, {"color", 2}, {"frag_color", 1}}},
        {"vs_8", {{"position", 0}, {"normal", 1}, {"color", 2}, {"frag_color", 1}}},
        {"vs_10", {{"position", 0}, {"frag_color", 1}}},
        {"vs_12", {{"inPos", 0}, {"inColor", 1}, {"outColor", 1}}},
        {"vs_13", {{"inPos", 0}, {"outColor", 1}}},
        {"vs_14", {{"inPos", 0}, {"outColor", 1}}},
        {"vs_15", {{"inPos", 0}, {"inUV", 1}, {"inColor", 2}, {"outUV", 1}, {"outColor", 2}}},
        {"fs_1", {{"frag_color", 1}, {"uFragColor", 0}}},
        {"fs_2", {{"inColor", 1}, {"outFragColor", 0}}},
        {"fs_3", {{"inUV", 1}, {"inColor", 2}, {"outFragColor", 0}}},
    };
    for (const Located& row : table) {
        const spirv::Module module = parsed(slot_of(row.label));
        for (const auto& [name, location] : row.variables) {
            // The lookup is by name alone, so the table does not fix whether a variable is an
            // input or an output.
            const auto found = module.variable_named(name);
            // This assertion ends the whole test at the first missing variable, not just the
            // current row.
            ASSERT_TRUE(found.has_value()) << row.label << " " << name;
            EXPECT_EQ(module.decoration(found->id, spirv::decoration_location), location) << row.label << " " << name;
        }
    }
}
