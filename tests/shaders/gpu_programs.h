// Shared set-up of the gpu tests of the shader programs: one Vulkan context for the whole test
// executable (with the validation layer), the programs' modules and layout made once, and a runner
// that executes one compute program over a facet array the way the renderer's passes do.
#pragma once

#include "shaders/shader_interface.h"
#include "tests/support/vk_harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The context of the test executable; created before the first test, destroyed after the last.
VkTestContext& gpu();

// The module of slot 0..22, created once.
VkShaderModule program_module(int slot);

// The shared layout of the programs, created once.
const VkTestProgramLayout& program_layout();

// Records past the last facet that every output buffer holds as a sentinel tail, and its byte value.
inline constexpr uint32_t kTailRecords = 1024;
inline constexpr uint8_t kSentinelByte = 0xA5;

// The buffers of one compute run after the dispatch: each output buffer whole, its N records
// followed by kTailRecords of the sentinel it was filled with.
struct ComputeOutputs {
    std::vector<draft_storage> draft;        // binding 6
    std::vector<draft_storage> draft_inv;    // binding 7
    std::vector<section_line_storage> section; // binding 8
};

// Runs compute program `slot` (20, 21 or 22) over the facets (18 floats each) with the uniform block
// and push constants given, as one dispatch of N / 1024 + 1 groups; the descriptor ranges hold exactly
// N records. Returns false when the run failed.
bool run_compute_program(int slot, std::span<const float> facets, const buf& ubo, const PushConstants& push,
                         ComputeOutputs& outputs);

// The same on any context, layout and compute pipeline, with `tail_records` sentinel records after
// the N records of every buffer.
bool run_compute(VkTestContext& vk, const VkTestProgramLayout& layout, VkPipeline pipeline,
                 std::span<const float> facets, const buf& ubo, const PushConstants& push, ComputeOutputs& outputs,
                 uint32_t tail_records = kTailRecords);

// Whether every byte of the records from `first` on is the sentinel.
template <typename Record>
bool sentinel_from(const std::vector<Record>& records, size_t first) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(records.data());
    for (size_t i = first * sizeof(Record); i < records.size() * sizeof(Record); ++i) {
        if (bytes[i] != kSentinelByte) {
            return false;
        }
    }
    return true;
}

// Fails the current test on every validation error reported since the last call, and clears them.
void expect_no_validation_errors();

// Base fixture: checks that the context came up and that the test caused no validation error.
class GpuProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { expect_no_validation_errors(); }
};
