/*
 * Runs PipelineBuilds against a fake build function over 12 pipeline handles. start takes the
 * pending list, the build callable and a helper-thread count. wait_for takes the address of one
 * handle and reports whether that pipeline built, and wait_for_all reports on the whole batch. The
 * build recovers each pipeline's index from the handle's address, counts its runs and either
 * writes index + 1 or returns an error. The tests cover building on the waiting thread with no
 * helpers, exactly one run per pipeline with helpers, failures, handles outside the batch, and a
 * second start or the destructor finishing a batch still running.
 */
#include "render/pipeline_builds.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// The number of fake pipelines per batch.
constexpr size_t kCount = 12;

// Pipelines whose "build" writes a handle made from the pipeline's place and counts its runs.
struct FakeBuilds {
    // Each PendingPipeline points into this array, so the build can recover a pipeline's index by
    // pointer difference.
    std::array<VkPipeline, kCount> pipelines{};
    // Atomic, because helper threads and the waiting thread can both run builds.
    std::array<std::atomic<int>, kCount> runs{};
    // Indices whose build returns VK_ERROR_OUT_OF_HOST_MEMORY and leaves the handle null.
    std::vector<size_t> failing;

    // One pending entry per handle, in array order. The fake build reads only the pipeline
    // pointer.
    std::vector<PendingPipeline> pending()
    {
        std::vector<PendingPipeline> list;
        for (VkPipeline& pipeline : pipelines)
            list.push_back(PendingPipeline{PipelineRecipe{}, -1, VK_NULL_HANDLE, &pipeline, VK_SUCCESS});
        return list;
    }

    // `each` is a delay added to every build, so helpers and waits overlap. The handle written is
    // index + 1, so even pipeline 0 gets a non-null value (1).
    PipelineBuilds::Build build(std::chrono::microseconds each = {})
    {
        return [this, each](const PendingPipeline& p) {
            const size_t k = static_cast<size_t>(p.pipeline - pipelines.data());
            std::this_thread::sleep_for(each);
            ++runs[k];
            for (size_t f : failing)
                if (f == k)
                    return VK_ERROR_OUT_OF_HOST_MEMORY;
            *p.pipeline = reinterpret_cast<VkPipeline>(static_cast<uintptr_t>(k + 1));
            return VK_SUCCESS;
        };
    }
};

// With 0 helpers, waiting for pipeline 4 makes this thread build 0 to 4 in order and no further.
// Pipelines 5 to 11 run only in wait_for_all.
TEST(PipelineBuilds, TheWaitingThreadBuildsInOrderUpToThePipelineItWaitsFor)
{
    FakeBuilds fake;
    PipelineBuilds builds;
    builds.start(fake.pending(), fake.build(), 0);
    EXPECT_TRUE(builds.wait_for(&fake.pipelines[4]));
    for (size_t k = 0; k < kCount; ++k) {
        EXPECT_EQ(fake.runs[k], k <= 4 ? 1 : 0) << k;
        EXPECT_EQ(fake.pipelines[k] != VK_NULL_HANDLE, k <= 4) << k;
    }
    EXPECT_TRUE(builds.wait_for_all());
    for (size_t k = 0; k < kCount; ++k)
        EXPECT_EQ(fake.runs[k], 1) << k;
}

// 20 helpers is more than the 12 pipelines, and each count must still give exactly one run per
// pipeline.
TEST(PipelineBuilds, EveryPipelineIsBuiltOnceWithHelpersAndWaitsFromTheCaller)
{
    for (const size_t helpers : {1u, 3u, 7u, 20u}) {
        FakeBuilds fake;
        PipelineBuilds builds;
        builds.start(fake.pending(), fake.build(std::chrono::microseconds(300)), helpers);
        // Waits in an order other than the builds' own.
        for (size_t k = kCount; k-- > 0;) {
            EXPECT_TRUE(builds.wait_for(&fake.pipelines[k])) << helpers << " " << k;
            EXPECT_EQ(fake.pipelines[k], reinterpret_cast<VkPipeline>(static_cast<uintptr_t>(k + 1)));
        }
        EXPECT_TRUE(builds.wait_for_all());
        for (size_t k = 0; k < kCount; ++k)
            EXPECT_EQ(fake.runs[k], 1) << helpers << " " << k;
    }
}

// With pipeline 7 failing and 2 helpers, waiting for 7 gives false, waiting for 6 gives true, and
// the batch as a whole gives false. Handle 7 stays null.
TEST(PipelineBuilds, AFailedBuildIsToldWhereItIsWaitedForAndAtTheEnd)
{
    FakeBuilds fake;
    fake.failing = {7};
    PipelineBuilds builds;
    builds.start(fake.pending(), fake.build(), 2);
    EXPECT_FALSE(builds.wait_for(&fake.pipelines[7]));
    EXPECT_TRUE(builds.wait_for(&fake.pipelines[6]));
    EXPECT_FALSE(builds.wait_for_all());
    EXPECT_EQ(fake.pipelines[7], VK_NULL_HANDLE);
}

// A handle outside the batch is reported ready both before any start and after one. With 0
// helpers, waiting for it builds nothing.
TEST(PipelineBuilds, APipelineNoBuildWritesIsNotWaitedFor)
{
    FakeBuilds fake;
    VkPipeline elsewhere = VK_NULL_HANDLE;
    PipelineBuilds builds;
    EXPECT_TRUE(builds.wait_for(&elsewhere)); // nothing started
    EXPECT_TRUE(builds.wait_for_all());
    builds.start(fake.pending(), fake.build(), 0);
    EXPECT_TRUE(builds.wait_for(&elsewhere));
    for (size_t k = 0; k < kCount; ++k)
        EXPECT_EQ(fake.runs[k], 0) << k;
}

// The first batch takes 200 µs per build. Once the second start returns, every first-batch
// pipeline has run once, so start finishes the previous batch before it begins the next.
TEST(PipelineBuilds, ANewStartAndTheEndFinishTheBuildsStillRunning)
{
    FakeBuilds first;
    FakeBuilds second;
    {
        PipelineBuilds builds;
        builds.start(first.pending(), first.build(std::chrono::microseconds(200)), 3);
        builds.start(second.pending(), second.build(), 3);
        for (size_t k = 0; k < kCount; ++k)
            EXPECT_EQ(first.runs[k], 1) << k;
    } // the destructor ends the second batch
    for (size_t k = 0; k < kCount; ++k)
        EXPECT_EQ(second.runs[k], 1) << k;
}

} // namespace
