/*
 * Keeps one Vulkan test context for the whole executable, registered as a googletest global
 * environment, and builds shader modules, the shared program layout and the three compute
 * pipelines lazily on first use, caching their handles in file-level arrays. Tests reach the
 * context through gpu(). GpuProgramTest stops a test whose context failed to initialise and
 * reports every validation error the test caused. run_compute fills host-mapped buffers with the
 * sentinel byte, uploads the facets and uniform block, and binds descriptor ranges over only the
 * first N records. It then dispatches and copies every output buffer back whole, tail included, so
 * tests can check that nothing was written past N.
 */
#include "tests/shaders/gpu_programs.h"

#include "shaders/shader_code.h"

#include <array>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<VkTestContext> g_context;
// Result of init(); false still leaves g_context alive, so GpuProgramTest::SetUp can print its
// failure() text.
bool g_context_ready = false;
std::array<VkShaderModule, kShaderModuleCount> g_modules{};
std::unique_ptr<VkTestProgramLayout> g_layout;
// Indexed by slot - 20, so compute slots 20, 21 and 22 use entries 0, 1 and 2.
std::array<VkPipeline, 3> g_compute_pipelines{};

// Brings the context up before the first test and tears it down after the last one, while the
// Vulkan loader is still loaded.
class GpuEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        g_context = std::make_unique<VkTestContext>();
        g_context_ready = g_context->init();
    }
    // Handles are only nulled here, so a lazy getter called afterwards would build new objects
    // rather than return handles from the released context; the layout is dropped before the
    // context it came from.
    void TearDown() override {
        g_layout.reset();
        g_compute_pipelines.fill(VK_NULL_HANDLE);
        g_modules.fill(VK_NULL_HANDLE);
        g_context.reset();
    }
};

// Runs during static initialisation, before any test; googletest owns the environment, and the
// pointer exists only to force the call.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new GpuEnvironment);

template <typename Record>
std::vector<Record> read_records(const VkTestBuffer& buffer) {
    // Covers the whole buffer, tail records included; bytes left over when size isn't a multiple
    // of sizeof(Record) are dropped, and the buffer must be host-mapped.
    std::vector<Record> records(buffer.size / sizeof(Record));
    std::memcpy(records.data(), buffer.mapped, records.size() * sizeof(Record));
    return records;
}

} // namespace

// Valid only between the environment's SetUp and TearDown, since it dereferences g_context
// unchecked.
VkTestContext& gpu() {
    return *g_context;
}

VkShaderModule program_module(int slot) {
    // A null entry means not yet built or a failed build, so creation is retried on the next call;
    // slot must be below kShaderModuleCount.
    if (!g_modules[slot]) {
        const ShaderCode& code = shader_code(slot);
        g_modules[slot] = gpu().create_shader_module(code.words, code.size_bytes);
    }
    return g_modules[slot];
}

const VkTestProgramLayout& program_layout() {
    if (!g_layout) {
        g_layout = std::make_unique<VkTestProgramLayout>(gpu().create_program_layout());
    }
    return *g_layout;
}

void expect_no_validation_errors() {
    if (!g_context) {
        return;
    }
    // Each error becomes a separate non-fatal failure so all are listed; the list is then emptied
    // so the next test starts from none.
    for (const std::string& error : g_context->validation_errors()) {
        ADD_FAILURE() << "validation error: " << error;
    }
    g_context->clear_validation_errors();
}

void GpuProgramTest::SetUp() {
    // ASSERT ends SetUp early so the test body never runs on a broken context; clearing drops
    // errors raised before this test, such as during init.
    ASSERT_TRUE(g_context_ready) << (g_context ? g_context->failure() : std::string("no context"));
    g_context->clear_validation_errors();
}

bool run_compute_program(int slot, std::span<const float> facets, const buf& ubo, const PushConstants& push,
                         ComputeOutputs& outputs) {
    // A reference into the cache, so a newly built pipeline is stored for later calls.
    VkPipeline& pipeline = g_compute_pipelines[slot - 20];
    if (!pipeline) {
        pipeline = gpu().create_compute_pipeline(program_module(slot), program_layout());
    }
    // A failed build returns false without dispatching, and the null entry makes the next call try
    // again.
    return pipeline && run_compute(gpu(), program_layout(), pipeline, facets, ubo, push, outputs);
}

bool run_compute(VkTestContext& vk, const VkTestProgramLayout& layout, VkPipeline pipeline,
                 std::span<const float> facets, const buf& ubo, const PushConstants& push, ComputeOutputs& outputs,
                 uint32_t tail_records) {
    // Each facet is 18 floats: 36 floats give N = 2, and trailing floats short of a full facet
    // don't count toward N.
    const size_t facet_count = facets.size() / 18;
    const VkBufferUsageFlags storage = VK_BUFFER_USAGE_STORAGE_BUFFER_BIT;

    VkTestBuffer uniform = vk.create_buffer(sizeof(buf), VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT);
    // Each buffer holds N + tail_records records, but the descriptor ranges below cover only N,
    // leaving the tail outside what the binding exposes.
    VkTestBuffer facet_buffer = vk.create_buffer(sizeof(vertex_storage) * (facet_count + tail_records), storage);
    VkTestBuffer draft = vk.create_buffer(sizeof(draft_storage) * (facet_count + tail_records), storage);
    VkTestBuffer draft_inv = vk.create_buffer(sizeof(draft_storage) * (facet_count + tail_records), storage);
    VkTestBuffer section = vk.create_buffer(sizeof(section_line_storage) * (facet_count + tail_records), storage);
    if (!uniform.buffer || !facet_buffer.buffer || !draft.buffer || !draft_inv.buffer || !section.buffer) {
        return false;
    }
    std::memcpy(uniform.mapped, &ubo, sizeof(buf));
    // Sentinel first, facets copied over the start, so the facet buffer's tail also stays
    // sentinel.
    std::memset(facet_buffer.mapped, kSentinelByte, facet_buffer.size);
    std::memcpy(facet_buffer.mapped, facets.data(), facets.size_bytes());
    for (const VkTestBuffer* output : {&draft, &draft_inv, &section}) {
        std::memset(output->mapped, kSentinelByte, output->size);
    }

    vk.write_uniform(layout, kBindingUniform, uniform, sizeof(buf));
    vk.write_storage(layout, kBindingFacets, facet_buffer, sizeof(vertex_storage) * facet_count);
    vk.write_storage(layout, kBindingDraftColours, draft, sizeof(draft_storage) * facet_count);
    vk.write_storage(layout, kBindingDraftInvColours, draft_inv, sizeof(draft_storage) * facet_count);
    vk.write_storage(layout, kBindingSectionLines, section, sizeof(section_line_storage) * facet_count);

    // Integer division plus one: with group size G, N = 0 still dispatches one group and N = 2G
    // dispatches three, so a partial last group is always covered.
    const uint32_t groups = static_cast<uint32_t>(facet_count / kComputeGroupSize + 1);
    const bool ran = vk.dispatch(pipeline, layout, &push, groups);

    // Read back whatever `ran` says; callers must check the return value before trusting these
    // records.
    outputs.draft = read_records<draft_storage>(draft);
    outputs.draft_inv = read_records<draft_storage>(draft_inv);
    outputs.section = read_records<section_line_storage>(section);
    for (VkTestBuffer* buffer : {&uniform, &facet_buffer, &draft, &draft_inv, &section}) {
        vk.destroy_buffer(*buffer);
    }
    return ran;
}
