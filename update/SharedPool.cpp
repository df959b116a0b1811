/*
 * Runs update work on two thread pools owned by one singleton, which runOnPool and runOnStateQueue
 * create when it doesn't exist yet. Its destructor refuses new jobs first, then drains each pool
 * while cancelling transfers, and deletes the pools only after the canceller and leftover child
 * processes are dealt with.
 */
#include "update/SharedPool.h"

#include "update/Canceller.h"
#include "update/ChildRun.h"

#include <atomic>

namespace tarnwick
{
namespace
{
// Linux shows a thread's name only when it fits in 15 characters.
constexpr auto updateThreadName = "Tarnwick update";
constexpr auto stateThreadName = "Tarnwick state";

constexpr int shutdownWaitMs = 2000;
constexpr int shutdownStepMs = 50;

// Lives outside the singleton, so asking whether the threads close neither creates the pool nor
// touches one being destroyed.
std::atomic<bool> closingNow { false };

std::unique_ptr<juce::ThreadPool> makePool (const char* name, int threads)
{
    return std::make_unique<juce::ThreadPool> (
        juce::ThreadPoolOptions {}.withThreadName (name).withNumberOfThreads (threads));
}
} // namespace

bool updateThreadsClosing() noexcept { return closingNow.load(); }

JUCE_IMPLEMENT_SINGLETON (SharedPool)

SharedPool::SharedPool()
    : updates (makePool (updateThreadName, 2))
    , state (makePool (stateThreadName, 1))
    , canceller (std::make_unique<Canceller>())
{
}

SharedPool::~SharedPool()
{
    {
        const juce::ScopedLock sl (addLock);
        closing = true;
    }
    closingNow = true;

    waitForJobs (*updates, true);
    // Without the interrupt, a running state job isn't asked to stop and gets time to finish;
    // queued ones are dropped.
    waitForJobs (*state, false);
    {
        // watchdog() reads the pointer under the same lock, so later callers get null.
        const juce::ScopedLock sl (addLock);
        canceller.reset();
    }
    endChildrenLeftRunning();
    updates.reset();
    state.reset();

    // A later getInstance() may build a new pool, whose jobs must not find the closing flag still
    // set.
    closingNow = false;
    clearSingletonInstance();
}

// Removes the pool's jobs, waiting at most shutdownWaitMs for the running ones; meanwhile every
// transfer is cancelled again, so one that began after the first pass cannot hold its job.
void SharedPool::waitForJobs (juce::ThreadPool& pool, bool interrupt)
{
    // At most 40 passes of 50 ms for each pool.
    for (int waited = 0; waited < shutdownWaitMs; waited += shutdownStepMs)
    {
        canceller->cancelEverything();
        if (pool.removeAllJobs (interrupt, shutdownStepMs))
            return;
    }
}

Canceller* SharedPool::watchdog()
{
    const juce::ScopedLock sl (addLock);
    return canceller.get();
}

bool SharedPool::add (juce::ThreadPool& pool, std::function<void()> job)
{
    // Held across addJob, so closing can't be set between the check and the queueing.
    const juce::ScopedLock sl (addLock);
    if (closing)
        return false;
    pool.addJob (std::move (job));
    return true;
}

bool SharedPool::addUpdateJob (std::function<void()> job) { return add (*updates, std::move (job)); }

bool SharedPool::addStateJob (std::function<void()> job) { return add (*state, std::move (job)); }

bool runOnPool (std::function<void()> job)
{
    auto* pool = SharedPool::getInstance();
    return pool != nullptr && pool->addUpdateJob (std::move (job));
}

bool runOnStateQueue (std::function<void()> job)
{
    auto* pool = SharedPool::getInstance();
    return pool != nullptr && pool->addStateJob (std::move (job));
}
} // namespace tarnwick
