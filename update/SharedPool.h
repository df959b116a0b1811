#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace tarnwick
{
class Canceller;

// The process-wide update threads: "Tarnwick update" (2 threads: online checks and downloads),
// "Tarnwick state" (1 thread: every state-file job, in order) and the watchdog "Tarnwick cancel".
// Deleted with JUCE's deleted-at-shutdown list when the last plug-in instance of the process goes.
// Closing first stops everything a job may be waiting for (transfers, child processes), so every job
// ends on its own within the waits and no thread is ever killed by force.
class SharedPool : public juce::DeletedAtShutdown
{
public:
    SharedPool();
    ~SharedPool() override;

    bool addUpdateJob (std::function<void()> job);
    bool addStateJob (std::function<void()> job);

    // The watchdog; null once the threads have closed.
    Canceller* watchdog();

    JUCE_DECLARE_SINGLETON (SharedPool, false)

private:
    bool add (juce::ThreadPool& pool, std::function<void()> job);
    void waitForJobs (juce::ThreadPool& pool, bool interrupt);

    juce::CriticalSection addLock;
    bool closing = false;
    std::unique_ptr<juce::ThreadPool> updates, state;
    std::unique_ptr<Canceller> canceller;

    JUCE_DECLARE_NON_COPYABLE (SharedPool)
};

// Queue a job on the update pool or the state queue; false (the job is dropped) when they are not available.
bool runOnPool (std::function<void()> job);
bool runOnStateQueue (std::function<void()> job);

// True while the update threads close: waits end, nothing new starts.
bool updateThreadsClosing() noexcept;
} // namespace tarnwick
