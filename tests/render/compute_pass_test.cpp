// The compute passes of the renderer on lavapipe with the validation layer: the draft colours of
// both sides of every facet, the section segments against the processor's cut, the records past
// the last facet, passes run in chunks, a store without facets, and the synchronisation with the
// frames that draw the results.
#include "tests/render/renderer_fixture.h"

#include "model/draft_angle.h"
#include "model/section_cut.h"
#include "tests/model/stl_fixtures.h"
#include "tests/shaders/draft_scale_nodes.h"

#include <cstdlib>
#include <cstring>
#include <span>

namespace {

constexpr uint8_t kSentinel = 0xA5;
constexpr size_t kDraftFloats = 12;  // three RGBA colours per facet
constexpr size_t kSectionFloats = 6; // two end points per facet

glm::vec3 normal_of(const std::vector<float>& facets, size_t f)
{
    return glm::vec3(facets[f * 18 + 3], facets[f * 18 + 4], facets[f * 18 + 5]);
}

bool all_bytes(const uint8_t* bytes, size_t count, uint8_t value)
{
    for (size_t i = 0; i < count; ++i)
        if (bytes[i] != value)
            return false;
    return true;
}

class ComputePassOnWindow : public RendererReadyOnWindow {
protected:
    // The facets as the store's one model: the facet buffer holds them, and each result slot their
    // records followed by `tail` more, every byte the sentinel. The descriptor sets bind them.
    void load(std::vector<float> facets, size_t tail = 0)
    {
        ModelSet& m = view.model_set;
        const auto count = static_cast<int32_t>(facets.size() / 18);
        m.model_count = 1;
        m.model_facet_count[0] = count;
        m.total_facet_count = count;
        m.vertices.assign(facets.begin(), facets.end());
        view.release_vertex_buffer(VertexBufferSlot::stl);
        view.prepare_vertex_buffer_stl();
        fill_results(tail);
    }

    // Every byte of the three result slots set to the sentinel, then new descriptor sets.
    void fill_results(size_t tail)
    {
        const size_t records = static_cast<size_t>(view.model_set.total_facet_count) + tail;
        fill_slot(VertexBufferSlot::stl_draft, records * kDraftFloats);
        fill_slot(VertexBufferSlot::stl_draft_inv, records * kDraftFloats);
        fill_slot(VertexBufferSlot::section_line, records * kSectionFloats);
        // A new pool and sets, as a compute command makes them after its clear.
        view.clear_for_draft_compute();
        view.vk_prepare_descriptor_pool();
        view.vk_prepare_descriptor_set();
    }

    void fill_slot(VertexBufferSlot slot, size_t floats)
    {
        std::vector<float> data(floats);
        std::memset(data.data(), kSentinel, floats * sizeof(float));
        vkDeviceWaitIdle(view.renderer.device);
        view.release_vertex_buffer(slot);
        view.prepare_vertex_buffer_upload_float(data.data(), floats * sizeof(float), 1, kUsageVertexStorage,
                                                view.vertex_buffers[slot]);
    }

    std::vector<float> floats_of(VertexBufferSlot slot)
    {
        const GpuBuffer& buffer = view.vertex_buffers[slot];
        const std::vector<uint8_t> bytes = read_memory(buffer.memory, buffer.capacity);
        std::vector<float> values(bytes.size() / sizeof(float));
        std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
        return values;
    }

    std::vector<uint8_t> bytes_of(VertexBufferSlot slot)
    {
        const GpuBuffer& buffer = view.vertex_buffers[slot];
        return read_memory(buffer.memory, buffer.capacity);
    }

    void run_draft(int32_t axis, bool inverse)
    {
        view.draft.draft_axis = axis;
        view.draft.draft_inverse = inverse ? 1 : 0;
        view.prepare_update_uniform_buffer();
        view.run_draft_passes();
    }

    void run_section(int32_t plane, float position, bool inverse)
    {
        view.section.section_plane = plane;
        view.section.section_position = position;
        view.section.section_inverse = inverse ? 1 : 0;
        view.prepare_vertex_buffer_section_compute_shader();
    }
};

TEST_F(ComputePassOnWindow, EachSideOfAFacetShowsTheDraftColourOfItsOwnNormal)
{
    const double slopes[] = {-30, -3.75, -2.25, -1.25, -0.25, 0.25, 1.75, 2.75, 3.75, 30};
    const double azimuths[] = {0.0, 1.0, 2.5};
    for (int32_t axis = 1; axis <= 3; ++axis) {
        std::vector<float> facets;
        for (double slope : slopes)
            for (double azimuth : azimuths)
                stl_fixtures::add_facet(facets, normal_at_draft(axis, slope, azimuth), glm::vec3(0, 0, 0),
                                        glm::vec3(1, 0, 0), glm::vec3(0, 1, 0));
        load(facets);
        for (bool inverse : {false, true}) {
            SCOPED_TRACE(testing::Message() << "axis " << axis << (inverse ? ", inverse" : ""));
            run_draft(axis, inverse);
            // Front faces read one buffer and back faces the other (swapped while inverse): the
            // draft buffer always holds the stored normals' colours, the inverse buffer the
            // reversed normals'.
            const std::vector<float> draft = floats_of(VertexBufferSlot::stl_draft);
            const std::vector<float> reversed = floats_of(VertexBufferSlot::stl_draft_inv);
            const size_t count = facets.size() / 18;
            for (size_t f = 0; f < count; ++f) {
                const glm::vec3 n = normal_of(facets, f);
                const double own = draft_angle_of_normal(n, false, axis, false);
                const double back = draft_angle_of_normal(n, true, axis, false);
                for (size_t v = 0; v < 3; ++v) {
                    const float* c = draft.data() + f * kDraftFloats + v * 4;
                    const float* b = reversed.data() + f * kDraftFloats + v * 4;
                    expect_colour_of_angle(glm::vec4(c[0], c[1], c[2], c[3]), own);
                    expect_colour_of_angle(glm::vec4(b[0], b[1], b[2], b[3]), back);
                }
            }
            // The uniform blocks hold the chosen direction again.
            for (const SwapchainImageSlot& slot : view.renderer.swapchain_images) {
                const std::vector<uint8_t> block = read_memory(slot.uniform_memory, sizeof(buf));
                glm::ivec4 range;
                std::memcpy(&range, block.data() + offsetof(buf, draftRange), sizeof range);
                EXPECT_EQ(range, glm::ivec4(-4, 0, 4, inverse ? 1 : 0));
            }
        }
    }
}

TEST_F(ComputePassOnWindow, SectionSegmentsEqualTheProcessorsCutOnEveryPlaneAndSide)
{
    struct Mesh {
        const char* name;
        std::vector<float> facets;
    } const meshes[] = {
        {"cube", stl_fixtures::unit_cube_facets()},
        {"sphere", stl_fixtures::sphere_facets(24, 12, 2.0f)},
    };
    for (const Mesh& mesh : meshes) {
        load(mesh.facets);
        const size_t count = mesh.facets.size() / 18;
        for (int32_t plane = 1; plane <= 3; ++plane) {
            const int axis = cut_axis_of_plane(plane);
            // Through a vertex, between two vertices' levels, and through faces of the cube.
            const float a = mesh.facets[18 * 5 + 6 + axis];
            const float b = mesh.facets[18 * 7 + 12 + axis];
            const float positions[] = {a, (a + b) / 2, 0.0f, 0.5f, 1.0f, 0.3125f};
            for (const float position : positions) {
                for (bool inverse : {false, true}) {
                    SCOPED_TRACE(testing::Message() << mesh.name << " plane " << plane << " at " << position
                                                    << (inverse ? ", inverse" : ""));
                    run_section(plane, position, inverse);
                    const std::vector<float> segments = floats_of(VertexBufferSlot::section_line);
                    int cuts = 0;
                    for (size_t f = 0; f < count; ++f) {
                        glm::vec3 start(0.0f);
                        glm::vec3 end(0.0f);
                        cuts += cut_facet(std::span<const float, 18>(mesh.facets.data() + 18 * f, 18), axis, position,
                                          0.0f, start, end);
                        const float* s = segments.data() + f * kSectionFloats;
                        const float expected[6] = {start.x, start.y, start.z, end.x, end.y, end.z};
                        for (int i = 0; i < 6; ++i) {
                            ASSERT_NEAR(s[i], expected[i], 1e-5f * (1.0f + std::fabs(expected[i])))
                                << "facet " << f << " value " << i;
                        }
                    }
                    if (position == a) {
                        EXPECT_GT(cuts, 0) << "the plane through a vertex cuts the mesh";
                    }
                }
            }
        }
    }
}

TEST_F(ComputePassOnWindow, RecordsPastTheLastFacetAreNeverWritten)
{
    for (const int32_t count : {1, 1023, 1024, 1025}) {
        SCOPED_TRACE(testing::Message() << count << " facets");
        std::vector<float> facets;
        for (int32_t f = 0; f < count; ++f)
            stl_fixtures::add_facet(facets, glm::vec3(0.6f, 0, 0.8f), glm::vec3(0, 0, -1), glm::vec3(1, 0, 1),
                                    glm::vec3(0, 1, 1));
        const size_t tail = 1024;
        load(facets, tail);
        run_draft(3, false);
        run_section(1, 0.0f, false);
        struct Result {
            VertexBufferSlot slot;
            size_t record_bytes;
        } const results[] = {{VertexBufferSlot::stl_draft, 48},
                             {VertexBufferSlot::stl_draft_inv, 48},
                             {VertexBufferSlot::section_line, 24}};
        for (const Result& r : results) {
            const std::vector<uint8_t> bytes = bytes_of(r.slot);
            ASSERT_EQ(bytes.size(), (count + tail) * r.record_bytes);
            const size_t written = count * r.record_bytes;
            EXPECT_FALSE(all_bytes(bytes.data() + written - r.record_bytes, r.record_bytes, kSentinel))
                << "the last facet's record is written";
            EXPECT_TRUE(all_bytes(bytes.data() + written, tail * r.record_bytes, kSentinel))
                << "slot " << static_cast<int>(r.slot) << ": the records past the last facet are untouched";
        }
    }
}

TEST_F(ComputePassOnWindow, APassInChunksEqualsOnePassOverTheWholeModel)
{
    const std::vector<float> facets = stl_fixtures::sphere_facets(60, 40, 3.0f); // 4,680 facets
    const size_t tail = 64;
    load(facets, tail);
    run_draft(2, false);
    run_section(3, 0.7f, false);
    const std::vector<uint8_t> draft = bytes_of(VertexBufferSlot::stl_draft);
    const std::vector<uint8_t> reversed = bytes_of(VertexBufferSlot::stl_draft_inv);
    const std::vector<uint8_t> section = bytes_of(VertexBufferSlot::section_line);

    // Dispatches of at most 2,048 facets: three chunks, the last one partial.
    view.renderer.compute_chunk_facet_limit = 2048;
    ASSERT_EQ(view.compute_chunk_facets(), 2048);
    fill_results(tail);
    run_draft(2, false);
    run_section(3, 0.7f, false);
    EXPECT_TRUE(bytes_of(VertexBufferSlot::stl_draft) == draft);
    EXPECT_TRUE(bytes_of(VertexBufferSlot::stl_draft_inv) == reversed);
    EXPECT_TRUE(bytes_of(VertexBufferSlot::section_line) == section);
    EXPECT_TRUE(all_bytes(section.data() + facets.size() / 18 * 24, tail * 24, kSentinel));
}

// A model loaded from a file as the program loads it, drawn through the rebuilds and frames.
class ComputePassOnWindowWithFile : public ComputePassOnWindow {
protected:
    void SetUp() override
    {
        ComputePassOnWindow::SetUp();
        // What the first paint sets once the renderer is up: the rebuilds run from now on.
        view.vulkan_ready = 1;
    }

    // A text STL file: one without facets still passes the smallest file size with its long name.
    void add_model(const std::vector<float>& facets)
    {
        view.model_set.ui = &ui;
        const std::string text = stl_fixtures::text_stl(facets, std::string(100, 'm'));
        ASSERT_TRUE(view.model_set.add_file(dir.write("model.stl", text))) << (ui.messages.empty() ? "" : "refused");
    }

    stl_fixtures::TempDir dir;
};

TEST_F(ComputePassOnWindowWithFile, AStoreWithoutFacetsBuildsNoResultBufferAndDispatchesNothing)
{
    ASSERT_NO_FATAL_FAILURE(add_model({}));
    ASSERT_EQ(view.model_set.model_count, 1);
    ASSERT_EQ(view.model_set.total_facet_count, 0);
    view.draft.draft_axis = 3;
    view.section.section_plane = 1;
    view.ReSize(1);
    EXPECT_TRUE(view.vertex_buffers[VertexBufferSlot::stl_draft].empty());
    EXPECT_TRUE(view.vertex_buffers[VertexBufferSlot::stl_draft_inv].empty());
    EXPECT_TRUE(view.vertex_buffers[VertexBufferSlot::section_line].empty());
    EXPECT_FALSE(view.renderer.storage_bindings_hold_models);

    // A dispatch would write into the placeholder the storage bindings hold.
    const GpuBuffer& placeholder = view.renderer.storage_placeholder;
    std::vector<uint8_t> marked(placeholder.capacity, kSentinel);
    void* mapped = nullptr;
    ASSERT_EQ(vkMapMemory(view.renderer.device, placeholder.memory, 0, VK_WHOLE_SIZE, 0, &mapped), VK_SUCCESS);
    std::memcpy(mapped, marked.data(), marked.size());
    vkUnmapMemory(view.renderer.device, placeholder.memory);
    view.clear_for_draft_compute();
    view.prepare_for_draft_compute();
    view.clear_for_section_compute();
    view.prepare_for_section_line_compute();
    EXPECT_EQ(read_memory(placeholder.memory, placeholder.capacity), marked);
    view.ReDraw();
}

TEST_F(ComputePassOnWindowWithFile, ARightClicksPickSurfaceHoldsTheOutlineOrNothing)
{
    ASSERT_NO_FATAL_FAILURE(add_model(stl_fixtures::sphere_facets(24, 12, 2.0f)));
    view.section.section_plane = 2;
    view.section.section_position = 0.5f;
    view.ReSize(1);
    view.recompute_section_picksurface();
    ASSERT_GT(view.model_set.section_segment_total, 0);
    const GpuBuffer& surface = view.vertex_buffers[VertexBufferSlot::section_picksurface];
    ASSERT_FALSE(surface.empty());
    std::vector<float> floats(36);
    std::memcpy(floats.data(), read_memory(surface.memory, 144).data(), 144);
    for (int v = 0; v < 6; ++v) {
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(floats[v * 6 + c], view.model_set.section_pick_quad[0][v * 3 + c]) << v << " " << c;
        EXPECT_EQ(glm::vec3(floats[v * 6 + 3], floats[v * 6 + 4], floats[v * 6 + 5]), glm::vec3(0));
    }
    EXPECT_EQ(floats[0], 0.5f) << "the quad lies in the plane";

    // A plane beyond the model: no outline, and the slot stays empty while the plane is on.
    view.section.section_position = 5.0f;
    view.recompute_section_picksurface();
    EXPECT_EQ(view.model_set.section_segment_total, 0);
    EXPECT_TRUE(view.vertex_buffers[VertexBufferSlot::section_picksurface].empty());
    view.draw_build_cmd_all();
    view.ReDraw();
}

// The synchronisation validation of the layer, switched on for one device.
class ComputePassWithSyncValidation : public ComputePassOnWindowWithFile {
protected:
    void SetUp() override
    {
        setenv("VK_LAYER_ENABLES", "VK_VALIDATION_FEATURE_ENABLE_SYNCHRONIZATION_VALIDATION_EXT", 1);
        ComputePassOnWindowWithFile::SetUp();
        unsetenv("VK_LAYER_ENABLES");
    }
};

TEST_F(ComputePassWithSyncValidation, PassesBetweenFramesRaiseNoHazard)
{
    ASSERT_NO_FATAL_FAILURE(add_model(stl_fixtures::sphere_facets(40, 20, 5.0f)));
    view.draft.draft_axis = 3;
    view.section.section_plane = 1;
    view.section.section_position = 1.0f;
    view.display.backface_mode = 1;
    view.ReSize(1);
    for (int frame = 0; frame < 3; ++frame)
        view.ReDraw();
    // The commands' sequences: draft again in the other direction, the plane moved.
    view.draft.draft_inverse = 1;
    view.clear_for_draft_compute();
    view.prepare_for_draft_compute();
    view.ReDraw();
    for (float position : {-2.0f, 0.5f, 3.0f}) {
        view.section.section_position = position;
        view.prepare_vertex_buffer_section_base_line_B();
        view.clear_for_section_compute();
        view.prepare_for_section_line_compute();
        view.ReDraw();
        view.ReDraw();
    }
    EXPECT_EQ(view.renderer.debug_error_count, 0u);
}

} // namespace
