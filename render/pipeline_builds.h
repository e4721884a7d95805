// Pipelines compiled on helper threads while the bring-up, the loading and the first frames go on.
// A pipeline is waited for where it is first needed; the thread that waits builds queued pipelines
// meanwhile, in their order, so waiting is never idle while work is left.
#pragma once

#include "render/pipeline_recipe.h"

#include <vulkan/vulkan.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class PipelineBuilds {
public:
    // Builds one pending pipeline, writing *pending.pipeline; returns what the creation returned.
    using Build = std::function<VkResult(const PendingPipeline&)>;

    PipelineBuilds() = default;
    PipelineBuilds(const PipelineBuilds&) = delete;
    PipelineBuilds& operator=(const PipelineBuilds&) = delete;
    ~PipelineBuilds();

    // Starts building `pending` in its order on `helper_threads` threads (0: nothing is built
    // until it is waited for). Builds still running from an earlier start end first.
    void start(std::vector<PendingPipeline> pending, Build build, size_t helper_threads);
    // Waits until the build that writes *pipeline has ended: true when it succeeded, or when no
    // pending build writes *pipeline.
    bool wait_for(const VkPipeline* pipeline);
    // Waits for every build and ends the threads: false when any build failed.
    bool wait_for_all();

private:
    enum : int { kQueued = 0, kBuilt = 1, kFailed = 2 };

    // Builds the next queued pipeline; false when none is left.
    bool build_next();

    std::vector<PendingPipeline> pending_;
    std::unique_ptr<std::atomic<int>[]> states_;
    std::atomic<size_t> next_{0};
    Build build_;
    std::vector<std::thread> threads_;
};
