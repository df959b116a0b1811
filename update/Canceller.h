#pragma once

#include "update/Updater.h"

#include <juce_events/juce_events.h>

#include <vector>

namespace tarnwick
{
// The process-wide watchdog "Tarnwick cancel", owned by the shared pool: cancels transfers that pass
// their core's deadline (marking the core timed out) and transfers of destroyed updaters, and tends the
// child processes left running. Wakes every 50 ms while a transfer is watched, else every 1000 ms.
class Canceller : public juce::Thread
{
public:
    Canceller();
    ~Canceller() override;

    // A core whose transfer is armed.
    void watch (const std::shared_ptr<Updater::Core>& core);

    // The core of a destroyed updater with a transfer in flight: cancelled in the next pass.
    void adopt (std::shared_ptr<Updater::Core> core);

    // Cancels every transfer it knows of at once (the update threads are closing).
    void cancelEverything();

    void run() override;

private:
    juce::CriticalSection listLock; // may be held while taking a core lock, never the other way round
    std::vector<std::shared_ptr<Updater::Core>> orphans;
    std::vector<std::weak_ptr<Updater::Core>> watched;
    juce::WaitableEvent wake;

    JUCE_DECLARE_NON_COPYABLE (Canceller)
};

// Cancels the core's transfer in flight, if any, under the core lock.
void cancelStreamOf (Updater::Core& core);
} // namespace tarnwick
