// The compute programs keep the surplus invocations of a dispatch's last group inside the N records.
// The device drops out-of-range writes silently, so a sentinel after the records cannot show a missing
// guard; the validation layer's GPU-assisted checks can, on a device without robust buffer access.
#include "shaders/shader_code.h"
#include "shaders/uniform_fill.h"
#include "tests/shaders/gpu_programs.h"

#include <gtest/gtest.h>

// The probe that AnUnguardedProgramIsReported expects the validation layer to flag. Its size is in
// bytes, the unit create_shader_module is given.
extern const uint32_t spirv_unguarded_probe[];
extern const size_t spirv_unguarded_probe_size_bytes;

namespace {

// Every facet is the same triangle with +Z normals: three vertices of six floats each, 18 per
// facet. Only the count matters to these tests.
std::vector<float> crossing_facets(size_t count) {
    std::vector<float> facets;
    for (size_t i = 0; i < count; ++i) {
        const float points[3][3] = {{0, 0, 0}, {2, 0, 2}, {0, 2, 2}};
        for (const auto& p : points) {
            facets.insert(facets.end(), {p[0], p[1], p[2], 0.0f, 0.0f, 1.0f});
        }
    }
    return facets;
}

class ComputeBounds : public ::testing::Test {
protected:
    void SetUp() override {
        VkTestOptions options;
        options.robust_buffer_access = false;
        options.gpu_assisted_validation = true;
        // Both options must be set before init. If init fails, the fixture stops and reports the
        // context's own reason.
        ASSERT_TRUE(checked.init(options)) << checked.failure();
        layout = checked.create_program_layout();
        buf ubo = make_initial_uniform_block();
        set_draft_parameters(ubo, 3, false);
        block = ubo;
        push = make_push_constants(glm::vec4(1.0f), glm::vec3(2.0f), 1, 1.0f, 1.0f, 1.0f);
    }

    VkPipeline pipeline_of(const uint32_t* words, size_t size_bytes) {
        return checked.create_compute_pipeline(checked.create_shader_module(words, size_bytes), layout);
    }

    VkTestContext checked;
    VkTestProgramLayout layout;
    buf block{};
    PushConstants push{};
};

} // namespace

TEST_F(ComputeBounds, NoProgramReadsOrWritesPastTheLastFacet) {
    // Each program runs over four facet counts. Errors are cleared after every run, so any error
    // belongs to the program and count named in the scoped trace.
    for (int slot : {20, 21, 22}) {
        const ShaderCode& code = shader_code(slot);
        const VkPipeline pipeline = pipeline_of(code.words, code.size_bytes);
        for (size_t facet_count : {1u, 1000u, 1024u, 1025u}) {
            SCOPED_TRACE(testing::Message() << code.label << " over " << facet_count << " facets");
            ComputeOutputs outputs;
            ASSERT_TRUE(
                run_compute(checked, layout, pipeline, crossing_facets(facet_count), block, push, outputs, 0));
            // gtest evaluates the streamed message only when the check fails, so
            // validation_errors()[0] is read only when the list is non-empty.
            EXPECT_TRUE(checked.validation_errors().empty())
                << checked.validation_errors().size() << " errors, first: " << checked.validation_errors()[0];
            checked.clear_validation_errors();
        }
    }
}

TEST_F(ComputeBounds, AnUnguardedProgramIsReported) {
    const VkPipeline pipeline = pipeline_of(spirv_unguarded_probe, spirv_unguarded_probe_size_bytes);
    ComputeOutputs outputs;
    // Unlike the loop above, this run must produce at least one validation error. Clearing the
    // errors afterwards leaves none behind in the fixture's context.
    ASSERT_TRUE(run_compute(checked, layout, pipeline, crossing_facets(1000), block, push, outputs, 0));
    EXPECT_FALSE(checked.validation_errors().empty());
    checked.clear_validation_errors();
}
