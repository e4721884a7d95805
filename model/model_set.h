// The model store: up to 512 triangle meshes read from STL files, their facets in one shared
// array in the layout the renderer draws and the compute programs read, per-model boxes and
// statistics, pick colours and the last section outline. One instance lives in the view; its
// fields are read and written directly by the renderer, the view and the frame's commands.
#pragma once

#include "model/facet_stats.h"
#include "platform/ui_services.h"

#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// Most models the store holds at once.
inline constexpr int32_t kMaxModels = 512;
// Floats per facet in `vertices`: three vertices of position x, y, z followed by the facet normal.
inline constexpr int32_t kFloatsPerFacet = 18;
// Floats per facet in `pick_colour_a` / `pick_colour_b`, and in the two section pick arrays.
inline constexpr int32_t kPickFloatsPerFacet = 9;
inline constexpr int32_t kSectionPickFloatsPerFacet = 6;

// The kind of an STL file as detected from its first bytes.
enum StlFileKind : int32_t {
    stl_not_recognised = 0,
    stl_binary = 1,
    stl_text = 2,
    stl_text_utf8 = 3,
    stl_text_utf16le = 4,
    stl_text_utf16be = 5, // recognised and refused
};

// An axis-aligned box. The empty box has min at FLT_MAX, max at -FLT_MAX and zero centre and size.
struct Box3 {
    glm::vec3 min;
    glm::vec3 max;
    glm::vec3 centre;
    glm::vec3 size;
    float max_size;
};

// The allocator of the store's facet and pick-colour arrays: lengthening an array leaves its new
// floats as the memory holds them instead of writing zeros over them, because every reader writes
// each new float itself. A large model's arrays are then written once, not twice.
template <class T>
struct UnfilledAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnfilledAllocator<U>;
    };
    UnfilledAllocator() noexcept = default;
    template <class U>
    UnfilledAllocator(const UnfilledAllocator<U>&) noexcept
    {
    }
    // Value-initialisation (what resize asks for) becomes default-initialisation: no write.
    template <class U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Args>
    void construct(U* place, Args&&... args)
    {
        std::allocator_traits<std::allocator<T>>::construct(*this, place, std::forward<Args>(args)...);
    }
};

// A growable float array whose new floats are left for the caller to write.
using FloatArray = std::vector<float, UnfilledAllocator<float>>;

struct ModelSet {
    ModelSet();
    ~ModelSet();
    ModelSet(const ModelSet&) = delete;
    ModelSet& operator=(const ModelSet&) = delete;

    // ---- store (model_set.cpp) ----
    // Forgets every model; arrays keep their capacity.
    void clear();
    // Loads one STL file as the next model and selects it. False for an empty path, at the model
    // limit, for a duplicate path or when the file cannot be read; each but the empty path with
    // its message.
    // box_grew, when given, tells whether the overall box grew.
    bool add_file(std::u16string path, bool* box_grew = nullptr);

    // ---- boxes and statistics (model_stats.cpp) ----
    void compute_model_stats(int32_t index);
    void update_boxes();

    // ---- readers (stl_kind.cpp, stl_reader_binary.cpp, stl_reader_text.cpp) ----
    // Reads the STL file at path into slot index (= model_count): detects its kind, refuses what it
    // cannot read and calls the reader. Every refusal but that of an empty path shows the
    // read-failure message once.
    bool read_stl(int32_t index, std::u16string path);
    // The readers take the raw stream at offset 0 and do not close it. Each appends the model's
    // facets and pick colours behind the loaded models and sets model_facet_count[index]; on
    // failure the arrays are cut back to the loaded models, and read_stl tells the user.
    bool read_stl_binary(int32_t index, FILE* stream);
    // Text STL in the narrow encoding (kind stl_text).
    bool read_stl_text(int32_t index, FILE* stream);
    // Text STL with byte-order mark, kind stl_text_utf8 or stl_text_utf16le.
    bool read_stl_text_wide(int32_t index, FILE* stream, StlFileKind kind);
    // The statistics of the model just read, when its reader took them beside the reading (the
    // binary reader of a large file does): compute_model_stats then uses them, instead of passing
    // over the facets again, and forgets them.
    std::optional<FacetStats> stats_from_read;

    // ---- writers (stl_writer_text.cpp, stl_writer_binary.cpp, iges_writer.cpp) ----
    bool write_stl_ascii(std::u16string path);
    bool write_stl_binary(std::u16string path);
    bool write_iges(std::u16string path, std::u16string name, int64_t time);

    // ---- facet geometry (draft_angle.cpp, section.cpp) ----
    float draft_angle_of_facet(int32_t model_index, int32_t facet_index, bool flip, int32_t axis, bool negate) const;
    bool compute_section(int32_t plane_type, float position);
    bool section_model_z(int32_t model_index, float position);
    bool section_model_x(int32_t model_index, float position);
    bool section_model_y(int32_t model_index, float position);
    bool section_facet_z(int32_t model_index, int32_t facet_index, float position, glm::vec3& start, glm::vec3& end) const;
    bool section_facet_x(int32_t model_index, int32_t facet_index, float position, glm::vec3& start, glm::vec3& end) const;
    bool section_facet_y(int32_t model_index, int32_t facet_index, float position, glm::vec3& start, glm::vec3& end) const;

    // Facet position of the first facet of a model: the facet counts of the models before it.
    int64_t first_facet(int32_t model_index) const;
    // The palette entry a model is drawn in: the eight colours repeat from the ninth model on.
    std::span<const int32_t, 4> model_colour(int32_t model_index) const { return model_palette[model_index & 7]; }

    // ---- fields ----
    int32_t model_count;
    int32_t total_facet_count;
    Box3 total_box;
    Box3 union_box;
    int32_t selected_model;
    int32_t draft_pick_model;
    int32_t draft_pick_facet;
    std::array<std::u16string, kMaxModels> model_path;
    std::array<int32_t, kMaxModels> model_facet_count;
    std::array<glm::vec3, kMaxModels> model_box_min;
    std::array<glm::vec3, kMaxModels> model_box_max;
    std::array<glm::vec3, kMaxModels> model_box_centre;
    std::array<glm::vec3, kMaxModels> model_box_size;
    std::array<uint8_t, kMaxModels> model_in_use;
    int32_t model_palette[8][4];
    std::array<int32_t, kMaxModels> model_file_kind;
    std::array<float, kMaxModels> model_area;
    std::array<float, kMaxModels> model_volume;
    std::array<float, kMaxModels> model_box_volume;
    FloatArray vertices;
    int32_t draft_marker_low;
    int32_t draft_marker_high;
    FloatArray pick_colour_a;
    FloatArray pick_colour_b;
    FloatArray section_pick_colour_a;
    FloatArray section_pick_colour_b;
    int32_t section_segment_total;
    std::array<int32_t, kMaxModels> section_segment_count;
    std::array<std::vector<float>, kMaxModels> section_segments;
    float section_pick_quad[kMaxModels][18];

    // Where messages, repaint requests and progress windows go; the frame sets its own.
    UiServices* ui;

    // Changes whenever models are loaded or cleared: what was uploaded from the store at one value
    // is still current while it holds.
    uint64_t generation = 0;
};
