#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace tarnwick
{
// The process-wide update threads: "Tarnwick updates" (2 threads: online checks and downloads) and
// "Tarnwick update state" (1 thread: every state-file job, in order). Deleted with JUCE's
// deleted-at-shutdown list when the last plug-in instance of the process goes.
class SharedPool : public juce::DeletedAtShutdown
{
public:
    SharedPool();
    ~SharedPool() override;

    bool addUpdateJob (std::function<void()> job);
    bool addStateJob (std::function<void()> job);

    JUCE_DECLARE_SINGLETON (SharedPool, false)

private:
    bool add (juce::ThreadPool& pool, std::function<void()> job);

    juce::CriticalSection addLock;
    bool closing = false;
    std::unique_ptr<juce::ThreadPool> updates, state;

    JUCE_DECLARE_NON_COPYABLE (SharedPool)
};

// Queue a job on the update pool or the state queue; false (the job is dropped) when they are not available.
bool runOnPool (std::function<void()> job);
bool runOnStateQueue (std::function<void()> job);
} // namespace tarnwick
