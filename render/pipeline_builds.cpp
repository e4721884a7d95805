/*
 * Hands out pending builds through the atomic counter next_, so helper threads and any waiting
 * thread take indices in order and none is built twice. Each finished build stores kBuilt or
 * kFailed in states_ with release order and wakes its waiters. start and the destructor first
 * drain and join through wait_for_all, so pending_ and states_ are replaced only while no thread
 * reads them.
 */
#include "render/pipeline_builds.h"

#include <algorithm>
#include <utility>

PipelineBuilds::~PipelineBuilds()
{
    wait_for_all();
}

void PipelineBuilds::start(std::vector<PendingPipeline> pending, Build build, size_t helper_threads)
{
    wait_for_all();
    pending_ = std::move(pending);
    states_ = std::make_unique<std::atomic<int>[]>(pending_.size());
    for (size_t k = 0; k < pending_.size(); ++k)
        states_[k].store(kQueued);
    next_.store(0);
    build_ = std::move(build);
    const size_t threads = std::min(helper_threads, pending_.size());
    for (size_t t = 0; t < threads; ++t)
        threads_.emplace_back([this] {
            while (build_next()) {
            }
        });
}

bool PipelineBuilds::build_next()
{
    // next_ keeps counting past the end; every such index just returns false.
    const size_t k = next_++;
    if (k >= pending_.size())
        return false;
    const VkResult result = build_(pending_[k]);
    pending_[k].result = result;
    states_[k].store(result == VK_SUCCESS ? kBuilt : kFailed, std::memory_order_release);
    states_[k].notify_all();
    return true;
}

bool PipelineBuilds::wait_for(const VkPipeline* pipeline)
{
    for (size_t k = 0; k < pending_.size(); ++k) {
        if (pending_[k].pipeline != pipeline)
            continue;
        while (states_[k].load(std::memory_order_acquire) == kQueued) {
            // Sleeps only once no queued build is left, that is while another thread is still
            // building entry k.
            if (!build_next())
                states_[k].wait(kQueued, std::memory_order_acquire);
        }
        return states_[k].load(std::memory_order_acquire) == kBuilt;
    }
    return true;
}

bool PipelineBuilds::wait_for_all()
{
    while (build_next()) {
    }
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
    bool all_built = true;
    for (size_t k = 0; k < pending_.size(); ++k)
        all_built = all_built && states_[k].load(std::memory_order_acquire) == kBuilt;
    return all_built;
}
