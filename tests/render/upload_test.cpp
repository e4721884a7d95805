// Uploads into the vertex-buffer table, the uniform blocks as the device sees them, and the
// storage bindings of the compute passes.
#include "tests/render/renderer_fixture.h"

#include "render/fatal_messages.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The base fixture skips a test where the device memory cannot be mapped, and its TearDown
// releases everything and expects no validation error.
class UploadOnWindow : public RendererReadyOnWindow {
protected:
    // read_memory maps from offset 0, so this returns the first count floats of the slot's memory;
    // at most the bytes actually read are copied.
    std::vector<float> read_floats(const GpuBuffer& slot, size_t count)
    {
        const auto bytes = read_memory(slot.memory, count * sizeof(float));
        std::vector<float> values(count);
        std::memcpy(values.data(), bytes.data(), bytes.size());
        return values;
    }

    // A store array as a plain vector, to compare with what a slot holds.
    static std::vector<float> floats_of(const FloatArray& array) { return {array.begin(), array.end()}; }

    // Sizes go in bytes, so six floats arrive as 24 bytes; copy is passed on unchanged, with 1 as
    // the default.
    void upload(const std::vector<float>& data, GpuBuffer& slot, uint8_t copy = 1)
    {
        view.prepare_vertex_buffer_upload_float(data.data(), data.size() * sizeof(float), copy, kUsageVertex, slot);
    }
};

TEST_F(UploadOnWindow, SecondUploadOfTheSameSizeReusesTheBufferWithTheNewData)
{
    GpuBuffer& slot = view.vertex_buffers[VertexBufferSlot::measure_line];
    upload({1, 2, 3, 4, 5, 6}, slot);
    const VkBuffer first = slot.buffer;
    EXPECT_EQ(read_floats(slot, 6), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    upload({7, 8, 9, 10, 11, 12}, slot);
    // An unchanged handle shows the 24-byte upload reused the existing buffer rather than
    // recreating it.
    EXPECT_EQ(slot.buffer, first);
    EXPECT_EQ(read_floats(slot, 6), (std::vector<float>{7, 8, 9, 10, 11, 12}));
    // A smaller upload also keeps the buffer and writes only its own bytes.
    upload({-1, -2}, slot);
    EXPECT_EQ(slot.buffer, first);
    // Only 8 bytes were written, so the third float still holds 9 from the previous upload; no
    // upload command buffer is kept afterwards.
    EXPECT_EQ(read_floats(slot, 3), (std::vector<float>{-1, -2, 9}));
    EXPECT_EQ(view.renderer.upload_cmd, VK_NULL_HANDLE);
}

// The first upload is 12 bytes; the second is 300 × 4 = 1200 bytes, so the slot must grow to at
// least 1200 bytes and hold every value.
TEST_F(UploadOnWindow, LargerDataRecreatesTheSlotInsteadOfOverrunningIt)
{
    GpuBuffer& slot = view.vertex_buffers[VertexBufferSlot::measure_point];
    upload({1, 2, 3}, slot);
    std::vector<float> larger(300);
    for (size_t i = 0; i < larger.size(); ++i)
        larger[i] = static_cast<float>(i);
    upload(larger, slot);
    EXPECT_GE(slot.capacity, larger.size() * sizeof(float));
    EXPECT_EQ(read_floats(slot, larger.size()), larger);
}

// The create-only step makes a 96-byte buffer, 24 floats, for an empty slot; once the slot has
// been filled, a second call must keep both its handle and its contents.
TEST_F(UploadOnWindow, CreateOnlyMakesAnEmptySlotsBufferAndLeavesAFilledOneAlone)
{
    GpuBuffer& slot = view.vertex_buffers[VertexBufferSlot::section_base_line];
    view.prepare_vertex_buffer_section_base_line_A();
    ASSERT_FALSE(slot.empty());
    EXPECT_EQ(slot.capacity, 96u);
    upload(std::vector<float>(24, 5.0f), slot);
    const VkBuffer filled = slot.buffer;
    view.prepare_vertex_buffer_section_base_line_A();
    EXPECT_EQ(slot.buffer, filled);
    EXPECT_EQ(read_floats(slot, 24), std::vector<float>(24, 5.0f));
}

// An empty vector and a null pointer with size 0 both leave the slot without a buffer, whichever
// usage flags are passed.
TEST_F(UploadOnWindow, ZeroBytesLeaveTheSlotEmpty)
{
    GpuBuffer& slot = view.vertex_buffers[VertexBufferSlot::measure_circle];
    upload({}, slot);
    EXPECT_TRUE(slot.empty());
    view.prepare_vertex_buffer_upload_float(nullptr, 0, 0, kUsageVertexStorage, slot);
    EXPECT_TRUE(slot.empty());
    // With no model loaded the model steps have nothing to hold either.
    view.prepare_vertex_buffer_stl();
    view.prepare_vertex_buffer_stl_draft();
    EXPECT_TRUE(view.vertex_buffers[VertexBufferSlot::stl].empty());
    EXPECT_TRUE(view.vertex_buffers[VertexBufferSlot::stl_draft].empty());
}

TEST_F(UploadOnWindow, UploadsThroughStagingWriteTheSameBytesAsDirectWrites)
{
    // Devices whose device-local memory the host cannot map take this path; here it is chosen.
    view.renderer.direct_uploads = false;
    GpuBuffer& slot = view.vertex_buffers[VertexBufferSlot::measure_line];
    upload({1, 2, 3, 4, 5, 6}, slot);
    const VkBuffer first = slot.buffer;
    EXPECT_EQ(read_floats(slot, 6), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    upload({-1, -2}, slot);
    EXPECT_EQ(slot.buffer, first);
    // Unlike the direct test the third float is 3, because here the 2-float upload follows the 1
    // to 6 upload directly.
    EXPECT_EQ(read_floats(slot, 3), (std::vector<float>{-1, -2, 3}));
    std::vector<float> larger(300);
    for (size_t i = 0; i < larger.size(); ++i)
        larger[i] = static_cast<float>(i);
    upload(larger, slot);
    EXPECT_GE(slot.capacity, larger.size() * sizeof(float));
    EXPECT_EQ(read_floats(slot, larger.size()), larger);
    // The staging path must also leave no upload command buffer behind once it finishes.
    EXPECT_EQ(view.renderer.upload_cmd, VK_NULL_HANDLE);
}

TEST_F(UploadOnWindow, ALargeModelArrayArrivesWhole)
{
    // Large enough to be written by several threads on either path.
    std::vector<float> vertices((size_t{9} << 20) / sizeof(float) + 5);
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = static_cast<float>(i % 100003) * 0.5f;
    for (const bool direct : {true, false}) {
        view.renderer.direct_uploads = direct;
        GpuBuffer& slot = view.vertex_buffers[VertexBufferSlot::measure_surface];
        upload(vertices, slot);
        EXPECT_EQ(read_floats(slot, vertices.size()), vertices) << (direct ? "direct" : "staging");
        // The slot is released after each pass, so the staging pass creates its buffer anew
        // instead of reusing the direct one.
        view.release_gpu_buffer(slot);
    }
}

TEST_F(UploadOnWindow, AFitKeepsTheReferenceLinesAndMeasurementsAndAResizeKeepsAllButTheWindowsSlots)
{
    using S = VertexBufferSlot;
    struct Case {
        const char* name;
        void (CZemriView::*clear)();
        std::vector<S> released;
    };
    // Each case lists the slots its clear function must empty; every other slot must keep its
    // buffer handle.
    const Case cases[] = {
        {"fit", &CZemriView::clear_for_fit,
         {S::stl, S::coordinate, S::origin, S::coordinate_text, S::origin_text, S::logo, S::bounding,
          S::bounding_pick_file, S::bounding_pick_facet_A, S::bounding_pick_facet_B, S::stl_draft, S::stl_draft_inv,
          S::draft_gradationbar, S::draft_gradationbar_text, S::stl_pick_facet_A, S::stl_pick_facet_B,
          S::section_line, S::section_picksurface, S::sectionLine_pick_facet_A, S::sectionLine_pick_facet_B,
          S::dimension_line, S::dimension_label_fill, S::dimension_frame, S::dimension_letter, S::dimension_text}},
        {"window resize", &CZemriView::clear_for_window_resize,
         {S::coordinate_text, S::origin_text, S::logo, S::stl_pick_facet_A, S::stl_pick_facet_B,
          S::sectionLine_pick_facet_A, S::sectionLine_pick_facet_B}},
    };
    for (const Case& c : cases) {
        // Every slot of the table filled (6 and 7 are no slot).
        for (size_t i = 0; i < kVertexBufferSlotCount; ++i) {
            if (i != 6 && i != 7)
                upload({1, 2, 3, 4, 5, 6}, view.vertex_buffers.entries[i]);
        }
        // A copy of the table taken before the clear, so surviving slots can be compared by
        // handle.
        const VertexBufferTable before = view.vertex_buffers;
        (view.*c.clear)();
        for (size_t i = 0; i < kVertexBufferSlotCount; ++i) {
            if (i == 6 || i == 7)
                continue;
            // S(i) turns the index back into a slot enumerator so it can be looked up in the
            // case's released list.
            const bool released = std::find(c.released.begin(), c.released.end(), S(i)) != c.released.end();
            const GpuBuffer& slot = view.vertex_buffers.entries[i];
            EXPECT_EQ(slot.empty(), released) << c.name << ": slot " << i;
            if (!released) {
                EXPECT_EQ(slot.buffer, before.entries[i].buffer) << c.name << ": slot " << i;
            }
        }
        // A later upload into a slot that stayed reuses its buffer.
        GpuBuffer& kept = view.vertex_buffers[S::measure_line];
        upload({7, 8, 9, 10, 11, 12}, kept);
        EXPECT_EQ(kept.buffer, before[S::measure_line].buffer) << c.name;
        EXPECT_EQ(read_floats(kept, 6), (std::vector<float>{7, 8, 9, 10, 11, 12})) << c.name;
        // The window's objects are rebuilt after each clear, so the next case starts from a ready
        // renderer.
        prepare_window();
    }
}

// Values at byte offsets of a block.
template <typename T>
T at(const std::vector<uint8_t>& bytes, size_t offset)
{
    // Copying through memcpy reads a value at any byte offset without relying on the block's
    // alignment.
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

TEST_F(UploadOnWindow, UniformBlocksOfEveryImageCarryTheMatricesAndDraftSettings)
{
    // Worked example: projection scales by (2, -2, 0.5) and view translates by (1, 2, 3), so mvp's
    // translation column is (2 × 1, -2 × 2, 0.5 × 3) = (2, -4, 1.5).
    view.nav.camera.projection = glm::scale(glm::mat4(1.0f), glm::vec3(2.0f, -2.0f, 0.5f));
    view.nav.camera.view = glm::translate(glm::mat4(1.0f), glm::vec3(1.0f, 2.0f, 3.0f));
    view.draft.draft_axis = 2;
    view.draft.draft_inverse = 1;
    view.prepare_update_uniform_buffer();

    ASSERT_GT(view.renderer.swapchain_images.size(), 0u);
    for (const auto& slot : view.renderer.swapchain_images) {
        // The matrices are column-major, so in each mat4 column 3 starts at byte 48; mv follows
        // mvp at byte 64.
        const auto block = read_memory(slot.uniform_memory, 496);
        // mvp = projection x view: the translation column scaled by the projection.
        EXPECT_FLOAT_EQ(at<float>(block, 0), 2.0f);         // mvp[0][0]
        EXPECT_FLOAT_EQ(at<float>(block, 48), 2.0f);        // mvp[3][0]
        EXPECT_FLOAT_EQ(at<float>(block, 52), -4.0f);       // mvp[3][1]
        EXPECT_FLOAT_EQ(at<float>(block, 56), 1.5f);        // mvp[3][2]
        EXPECT_FLOAT_EQ(at<float>(block, 64 + 48), 1.0f);   // mv[3][0]
        EXPECT_FLOAT_EQ(at<float>(block, 64 + 56), 3.0f);   // mv[3][2]
        // With draft_axis 2 the vec4 at byte 128 reads (0, 1, 0, 0), and the w lane of the ivec4
        // at byte 144 mirrors draft_inverse.
        EXPECT_EQ(at<glm::vec4>(block, 128), glm::vec4(0, 1, 0, 0));
        EXPECT_EQ(at<glm::ivec4>(block, 144), glm::ivec4(-4, 0, 4, 1));
        EXPECT_FLOAT_EQ(at<float>(block, 160), 88.0f / 255.0f);
        EXPECT_EQ(at<glm::vec4>(block, 272), glm::vec4(0, 0, 0, 1)); // no model yet: light 0 at the origin
        EXPECT_EQ(at<glm::vec4>(block, 480), glm::vec4(25, 0, 0, 0));

        // The coordinate block holds two mat4s; the translation column of its second one must be
        // zero even though the view has been translated.
        const auto coordinate = read_memory(slot.coordinate_uniform_memory, 128);
        // The gizmo turns with the view but ignores its pan: its view keeps no translation here.
        EXPECT_FLOAT_EQ(at<float>(coordinate, 64 + 48), 0.0f);
        EXPECT_FLOAT_EQ(at<float>(coordinate, 64 + 52), 0.0f);
        EXPECT_FLOAT_EQ(at<float>(coordinate, 64 + 56), 0.0f);
    }

    // After axis 0 and no inverse, only the last image's block is re-read: the vec4 drops to zero
    // and the w lane returns to 0.
    view.draft.draft_axis = 0;
    view.draft.draft_inverse = 0;
    view.prepare_update_uniform_buffer();
    const auto block = read_memory(view.renderer.swapchain_images.back().uniform_memory, 496);
    EXPECT_EQ(at<glm::vec4>(block, 128), glm::vec4(0, 0, 0, 0));
    EXPECT_EQ(at<glm::ivec4>(block, 144), glm::ivec4(-4, 0, 4, 0));
}

// A model of two facets placed directly in the store.
void load_two_facets(ModelSet& models)
{
    // Two facets: 36 vertex floats, 18 floats in each pick-colour array and 12 in each section
    // pick-colour array, that is 18, 9 and 6 per facet.
    models.model_count = 1;
    models.model_facet_count[0] = 2;
    models.total_facet_count = 2;
    models.vertices.assign(36, 0.5f);
    models.pick_colour_a.assign(18, 0.0f);
    models.pick_colour_b.assign(18, 0.0f);
    models.section_pick_colour_a.assign(12, 0.0f);
    models.section_pick_colour_b.assign(12, 0.0f);
}

TEST_F(UploadOnWindow, StorageBindingsHoldAPlaceholderUntilTheModelBuffersExist)
{
    // No model: the sets were written with the placeholder, and no compute pass may run.
    EXPECT_FALSE(view.renderer.storage_bindings_hold_models);
    EXPECT_FALSE(view.renderer.storage_placeholder.empty());

    load_two_facets(view.model_set);
    view.prepare_vertex_buffer_stl();
    view.prepare_vertex_buffer_stl_draft();
    view.prepare_vertex_buffer_stl_draft_inv();
    view.prepare_vertex_buffer_section_line();
    // The draft-compute clear is followed by a new pool and sets, so the storage bindings are
    // written again, this time with the model buffers.
    view.clear_for_draft_compute();
    view.vk_prepare_descriptor_pool();
    view.vk_prepare_descriptor_set();
    EXPECT_TRUE(view.renderer.storage_bindings_hold_models);
    // 96 bytes for the two facets, 48 per facet.
    EXPECT_EQ(view.vertex_buffers[VertexBufferSlot::stl_draft].capacity, 96u);
}

TEST_F(UploadOnWindow, BuffersSmallerThanTheFacetCountAreNeverBound)
{
    load_two_facets(view.model_set);
    view.prepare_vertex_buffer_stl();
    view.prepare_vertex_buffer_stl_draft();
    view.prepare_vertex_buffer_stl_draft_inv();
    view.prepare_vertex_buffer_section_line();
    // More facets than the buffers hold.
    view.model_set.total_facet_count = 3;
    view.clear_for_section_compute();
    view.vk_prepare_descriptor_pool();
    view.vk_prepare_descriptor_set();
    EXPECT_FALSE(view.renderer.storage_bindings_hold_models);
    EXPECT_TRUE(ui.messages.empty());
    // Restored to the count the buffers were built for before TearDown runs clear_all.
    view.model_set.total_facet_count = 2;
}

TEST_F(UploadOnWindow, PickColoursAreUploadedWhenAPickingPassFirstNeedsThem)
{
    load_two_facets(view.model_set);
    for (size_t i = 0; i < 18; ++i) {
        // Each pick-colour float is distinct, so a copy to the wrong offset or the wrong slot
        // would show up in the comparison.
        view.model_set.pick_colour_a[i] = static_cast<float>(i) / 255.0f;
        // B is nonzero only at i = 0 and i = 9, and the value at i = 0 is 0 as well, so it differs
        // from A at every other index.
        view.model_set.pick_colour_b[i] = static_cast<float>(i % 9 == 0 ? i : 0) / 255.0f;
    }
    for (size_t i = 0; i < 12; ++i) {
        view.model_set.section_pick_colour_a[i] = static_cast<float>(i + 100) / 255.0f;
        view.model_set.section_pick_colour_b[i] = static_cast<float>(i + 200) / 255.0f;
    }
    constexpr VertexBufferSlot kPickSlots[] = {VertexBufferSlot::stl_pick_facet_A, VertexBufferSlot::stl_pick_facet_B,
                                               VertexBufferSlot::sectionLine_pick_facet_A,
                                               VertexBufferSlot::sectionLine_pick_facet_B};
    // A full rebuild and a resize draw the models without their pick colours.
    view.vulkan_ready = 1;
    view.clear_for_fit();
    view.prepare();
    view.clear_for_window_resize();
    view.prepare_for_window_resize();
    EXPECT_FALSE(view.vertex_buffers[VertexBufferSlot::stl].empty());
    for (const VertexBufferSlot slot : kPickSlots)
        EXPECT_TRUE(view.vertex_buffers[slot].empty()) << static_cast<int>(slot);

    // The first call fills all four pick slots straight from the model store.
    view.prepare_pick_colour_slots();
    EXPECT_EQ(read_floats(view.vertex_buffers[VertexBufferSlot::stl_pick_facet_A], 18),
              floats_of(view.model_set.pick_colour_a));
    EXPECT_EQ(read_floats(view.vertex_buffers[VertexBufferSlot::stl_pick_facet_B], 18),
              floats_of(view.model_set.pick_colour_b));
    EXPECT_EQ(read_floats(view.vertex_buffers[VertexBufferSlot::sectionLine_pick_facet_A], 12),
              floats_of(view.model_set.section_pick_colour_a));
    EXPECT_EQ(read_floats(view.vertex_buffers[VertexBufferSlot::sectionLine_pick_facet_B], 12),
              floats_of(view.model_set.section_pick_colour_b));
    // Filled slots are kept: a second call uploads nothing again.
    const VkBuffer kept = view.vertex_buffers[VertexBufferSlot::stl_pick_facet_A].buffer;
    view.model_set.pick_colour_a.assign(18, 1.0f);
    view.prepare_pick_colour_slots();
    EXPECT_EQ(view.vertex_buffers[VertexBufferSlot::stl_pick_facet_A].buffer, kept);
    // The store changed but the slot did not: the unequal read shows the second call skipped the
    // filled slot.
    EXPECT_NE(read_floats(view.vertex_buffers[VertexBufferSlot::stl_pick_facet_A], 18),
              floats_of(view.model_set.pick_colour_a));

    // Without models nothing is uploaded.
    view.clear_for_fit();
    // The fit clear releases the pick slots and the store is emptied, so the call must find
    // nothing to upload and leave all four empty.
    view.model_set.clear();
    view.prepare_pick_colour_slots();
    for (const VertexBufferSlot slot : kPickSlots)
        EXPECT_TRUE(view.vertex_buffers[slot].empty()) << static_cast<int>(slot);
}

} // namespace
