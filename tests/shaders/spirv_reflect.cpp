/*
 * Reads a SPIR-V word stream into a Module and answers reflection queries against it. parse checks
 * the header, then walks each instruction, keeps every one in order and copies the operands of the
 * opcodes it knows into lookup maps keyed by result id. The query methods read only those maps, so
 * parse must succeed before any of them returns anything useful. literal_string decodes the packed
 * strings that names and entry points carry.
 */
#include "tests/shaders/spirv_reflect.h"

namespace spirv {

namespace {
// The SPIR-V header has five words: magic, version, generator, id bound and schema. Instructions
// start after it.
constexpr size_t kHeaderWords = 5;
}

// Characters are packed four to a word, low byte first, and the string ends at the first zero
// byte. For example "main" fills one word and its terminator needs a second word, so words_used is
// 2. With no zero byte, the string runs to the end of the operands.
std::string literal_string(const std::vector<uint32_t>& operands, size_t first, size_t* words_used) {
    std::string text;
    size_t i = first;
    for (; i < operands.size(); ++i) {
        const uint32_t word = operands[i];
        bool ended = false;
        for (int byte = 0; byte < 4; ++byte) {
            const char c = static_cast<char>((word >> (8 * byte)) & 0xffu);
            if (c == '\0') {
                ended = true;
                break;
            }
            text.push_back(c);
        }
        if (ended) {
            // The word holding the terminator is counted as used, so the caller can skip past it.
            ++i;
            break;
        }
    }
    // The count is only reported when asked for; callers that need only the text pass nullptr.
    if (words_used) {
        *words_used = i - first;
    }
    return text;
}

bool Module::parse(const uint32_t* words, size_t word_count) {
    // A stream shorter than the header, or one with the wrong magic word, is rejected before the
    // version is read.
    if (word_count < kHeaderWords || words[0] != kMagic) {
        return false;
    }
    version_ = words[1];
    size_t at = kHeaderWords;
    while (at < word_count) {
        // The high half of an instruction's first word is its length in words, counting that word
        // itself. The low half is the opcode.
        const uint32_t length = words[at] >> 16;
        // A zero length would never advance `at` and would loop forever. An overrun would read
        // past word_count.
        if (length == 0 || at + length > word_count) {
            return false;
        }
        // Operands are the words after the first, so operand indices below match the SPIR-V
        // operand order with no header word.
        Instruction instruction{words[at] & 0xffffu, std::vector<uint32_t>(words + at + 1, words + at + length)};
        const std::vector<uint32_t>& o = instruction.operands;
        switch (instruction.opcode) {
        case op_name:
            // emplace keeps the first name an id receives. A later OpName for the same id is
            // ignored.
            names_.emplace(o.at(0), literal_string(o, 1));
            break;
        case op_member_name:
            // Member names are keyed by struct id and member index. Here a repeat overwrites the
            // earlier name.
            member_names_[{o.at(0), o.at(1)}] = literal_string(o, 2);
            break;
        case op_entry_point:
            // The operands are execution model, function id, then the entry point's name.
            entry_points_.push_back({o.at(0), o.at(1), literal_string(o, 2)});
            break;
        case op_execution_mode:
            // o[0] names the entry point and is dropped. Modes from every entry point land in one
            // list, in stream order.
            execution_modes_.push_back({o.at(1), std::vector<uint32_t>(o.begin() + 2, o.end())});
            break;
        case op_capability:
            capabilities_.push_back(o.at(0));
            break;
        case op_type_array:
            // Only the element type is kept. The array's length operand is not recorded.
            arrays_[o.at(0)] = o.at(1);
            break;
        case op_type_runtime_array:
            runtime_arrays_[o.at(0)] = o.at(1);
            break;
        case op_type_struct:
            struct_members_[o.at(0)] = std::vector<uint32_t>(o.begin() + 1, o.end());
            break;
        case op_type_pointer:
            // Stored as (storage class, pointee type).
            pointers_[o.at(0)] = {o.at(1), o.at(2)};
            break;
        case op_variable:
            // OpVariable puts its result type before its result id, so the map is keyed by o[1]
            // and holds (pointer type, storage class).
            variables_[o.at(1)] = {o.at(0), o.at(2)};
            break;
        case op_decorate:
            // The multimap keeps every decoration of an id. A decoration with no literal, such as
            // Block, stores 0, so only presence tells it apart.
            decorations_.insert({o.at(0), {o.at(1), o.size() > 2 ? o[2] : 0u}});
            break;
        case op_member_decorate:
            // Member decorations map decoration to first literal. A repeat of the same decoration
            // on a member overwrites the earlier one.
            member_decorations_[{o.at(0), o.at(1)}][o.at(2)] = o.size() > 3 ? o[3] : 0u;
            break;
        default:
            break;
        }
        instructions_.push_back(std::move(instruction));
        at += length;
    }
    return true;
}

bool Module::has_capability(uint32_t capability) const {
    for (uint32_t c : capabilities_) {
        if (c == capability) {
            return true;
        }
    }
    return false;
}

std::optional<std::vector<uint32_t>> Module::execution_mode(uint32_t mode) const {
    for (const auto& [m, literals] : execution_modes_) {
        if (m == mode) {
            return literals;
        }
    }
    return std::nullopt;
}

std::optional<uint32_t> Module::id_named(const std::string& name) const {
    // names_ is ordered by id, so the lowest id carrying the name wins.
    for (const auto& [id, n] : names_) {
        if (n == name) {
            return id;
        }
    }
    return std::nullopt;
}

std::string Module::name_of(uint32_t id) const {
    auto found = names_.find(id);
    return found == names_.end() ? std::string() : found->second;
}

std::optional<uint32_t> Module::decoration(uint32_t id, uint32_t decoration) const {
    // All decorations of the id are scanned and the first one of that kind in insertion order is
    // returned.
    auto [first, last] = decorations_.equal_range(id);
    for (auto it = first; it != last; ++it) {
        if (it->second.first == decoration) {
            return it->second.second;
        }
    }
    return std::nullopt;
}

std::optional<Module::Variable> Module::variable_named(const std::string& name) const {
    // A name can belong to a type or function as well. Ids that are not variables, or whose
    // pointer type was never declared, are skipped.
    for (const auto& [id, n] : names_) {
        auto variable = variables_.find(id);
        if (n != name || variable == variables_.end()) {
            continue;
        }
        auto pointer = pointers_.find(variable->second.first);
        if (pointer == pointers_.end()) {
            continue;
        }
        // The storage class comes from the variable and the type from its pointer's pointee.
        return Variable{id, variable->second.second, pointer->second.second};
    }
    return std::nullopt;
}

// Returns an empty list for an id that is not a struct. Otherwise it returns one entry per member,
// in declaration order.
std::vector<Member> Module::members_of(uint32_t struct_type) const {
    std::vector<Member> members;
    auto found = struct_members_.find(struct_type);
    if (found == struct_members_.end()) {
        return members;
    }
    for (uint32_t index = 0; index < found->second.size(); ++index) {
        Member member{};
        auto name = member_names_.find({struct_type, index});
        // An unnamed member gets an empty name, and undecorated members leave offset and
        // matrix_stride unset.
        member.name = name == member_names_.end() ? std::string() : name->second;
        member.type = found->second[index];
        auto decorations = member_decorations_.find({struct_type, index});
        if (decorations != member_decorations_.end()) {
            auto offset = decorations->second.find(decoration_offset);
            if (offset != decorations->second.end()) {
                member.offset = offset->second;
            }
            auto stride = decorations->second.find(decoration_matrix_stride);
            if (stride != decorations->second.end()) {
                member.matrix_stride = stride->second;
            }
        }
        members.push_back(member);
    }
    return members;
}

std::optional<uint32_t> Module::element_of(uint32_t array_type) const {
    // Sized arrays are checked before runtime arrays. Any other id yields nothing.
    if (auto found = arrays_.find(array_type); found != arrays_.end()) {
        return found->second;
    }
    if (auto found = runtime_arrays_.find(array_type); found != runtime_arrays_.end()) {
        return found->second;
    }
    return std::nullopt;
}

} // namespace spirv
