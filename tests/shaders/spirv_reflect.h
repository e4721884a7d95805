// A small reader of the SPIR-V the shader tests need: header, capabilities, entry points, execution
// modes, debug names and the decorations that fix the layout of blocks and records. Enough to
// check compiled programs against the processor-side records; not a general reflection library.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace spirv {

// Opcodes, decorations and enumerants used here (SPIR-V 1.0).
inline constexpr uint32_t kMagic = 0x07230203;
enum Op : uint32_t {
    op_name = 5,
    op_member_name = 6,
    op_entry_point = 15,
    op_execution_mode = 16,
    op_capability = 17,
    op_type_array = 28,
    op_type_runtime_array = 29,
    op_type_struct = 30,
    op_type_pointer = 32,
    op_variable = 59,
    op_decorate = 71,
    op_member_decorate = 72,
};
enum Decoration : uint32_t {
    decoration_block = 2,
    decoration_buffer_block = 3,
    decoration_col_major = 5,
    decoration_array_stride = 6,
    decoration_matrix_stride = 7,
    decoration_non_writable = 24,
    decoration_location = 30,
    decoration_binding = 33,
    decoration_descriptor_set = 34,
    decoration_offset = 35,
};
enum ExecutionModel : uint32_t { model_vertex = 0, model_fragment = 4, model_compute = 5 };
enum ExecutionMode : uint32_t { mode_origin_upper_left = 7, mode_local_size = 17 };
enum Capability : uint32_t { capability_shader = 1, capability_clip_distance = 32 };
enum StorageClass : uint32_t { storage_uniform_constant = 0, storage_uniform = 2, storage_push_constant = 9 };

struct Instruction {
    uint32_t opcode;
    std::vector<uint32_t> operands; // the words after the first
};

struct EntryPoint {
    uint32_t model;
    uint32_t function;
    std::string name;
};

// One member of a block or record, as the decorations lay it out.
struct Member {
    std::string name;
    uint32_t type;
    std::optional<uint32_t> offset;
    std::optional<uint32_t> matrix_stride;
};

class Module {
public:
    // Parses the words; false for a truncated stream or a wrong magic number.
    bool parse(const uint32_t* words, size_t word_count);

    uint32_t version() const { return version_; }
    const std::vector<Instruction>& instructions() const { return instructions_; }
    bool has_capability(uint32_t capability) const;
    const std::vector<EntryPoint>& entry_points() const { return entry_points_; }
    // Literal operands of an execution mode of the first entry point, if declared.
    std::optional<std::vector<uint32_t>> execution_mode(uint32_t mode) const;

    // The id carrying this debug name (the first one), if any.
    std::optional<uint32_t> id_named(const std::string& name) const;
    std::string name_of(uint32_t id) const;
    std::optional<uint32_t> decoration(uint32_t id, uint32_t decoration) const;
    bool decorated(uint32_t id, uint32_t decoration) const { return this->decoration(id, decoration).has_value(); }

    // The variable of this name with its storage class and the type it points to.
    struct Variable {
        uint32_t id;
        uint32_t storage_class;
        uint32_t type;
    };
    std::optional<Variable> variable_named(const std::string& name) const;

    std::vector<Member> members_of(uint32_t struct_type) const;
    bool is_struct(uint32_t type) const { return struct_members_.count(type) != 0; }
    // The element type of an array or runtime array type.
    std::optional<uint32_t> element_of(uint32_t array_type) const;
    bool is_runtime_array(uint32_t type) const { return runtime_arrays_.count(type) != 0; }

private:
    uint32_t version_ = 0;
    std::vector<Instruction> instructions_;
    std::vector<uint32_t> capabilities_;
    std::vector<EntryPoint> entry_points_;
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> execution_modes_;
    std::map<uint32_t, std::string> names_;
    std::map<std::pair<uint32_t, uint32_t>, std::string> member_names_;
    std::multimap<uint32_t, std::pair<uint32_t, uint32_t>> decorations_; // id -> (decoration, first literal)
    std::map<std::pair<uint32_t, uint32_t>, std::map<uint32_t, uint32_t>> member_decorations_;
    std::map<uint32_t, std::vector<uint32_t>> struct_members_;
    std::map<uint32_t, uint32_t> arrays_;         // array type -> element type
    std::map<uint32_t, uint32_t> runtime_arrays_; // runtime array type -> element type
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> pointers_; // pointer type -> (class, pointee)
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> variables_; // variable -> (pointer type, class)
};

// A literal string operand starting at operands[first]; `words_used` gets its length in words.
std::string literal_string(const std::vector<uint32_t>& operands, size_t first, size_t* words_used = nullptr);

} // namespace spirv
