#include "update/SharedPool.h"

namespace tarnwick
{
namespace
{
std::unique_ptr<juce::ThreadPool> makePool (const char* name, int threads)
{
    return std::make_unique<juce::ThreadPool> (
        juce::ThreadPoolOptions {}.withThreadName (name).withNumberOfThreads (threads));
}

constexpr int shutdownWaitMs = 2000;
} // namespace

JUCE_IMPLEMENT_SINGLETON (SharedPool)

SharedPool::SharedPool()
    : updates (makePool ("Tarnwick updates", 2))
    , state (makePool ("Tarnwick update state", 1))
{
}

SharedPool::~SharedPool()
{
    {
        const juce::ScopedLock sl (addLock);
        closing = true;
    }
    updates->removeAllJobs (true, shutdownWaitMs);
    state->removeAllJobs (false, shutdownWaitMs);
    updates.reset();
    state.reset();
    clearSingletonInstance();
}

bool SharedPool::add (juce::ThreadPool& pool, std::function<void()> job)
{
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
