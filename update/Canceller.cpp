/*
 * Ends transfers from one background thread, so that no caller has to wait for them. watch() and
 * adopt() only add a core to a list and signal the thread; run() takes over the lists under the
 * list lock and cancels after releasing it. A watched core is held weakly and is dropped once it
 * is gone, or has neither a stream nor a deadline.
 */
#include "update/Canceller.h"

#include "update/ChildRun.h"

namespace tarnwick
{
namespace
{
constexpr int idleWaitMs = 1000;
constexpr int watchingWaitMs = 50;
constexpr int stopWaitMs = 3000;

// A deadline of 0 means none is set. The signed difference survives the wrap of the millisecond
// counter: now 0xFFFFFFF0 against deadline 0x10 gives -32, so it is not past yet.
bool isPastDeadline (juce::uint32 now, juce::uint32 deadline)
{
    return deadline != 0 && static_cast<juce::int32> (now - deadline) >= 0;
}
} // namespace

void cancelStreamOf (Updater::Core& core)
{
    // Held across the test and the call, so code that takes the same lock can't clear the stream
    // between them.
    const juce::ScopedLock sl (core.lock);
    if (core.stream != nullptr)
        core.stream->cancel();
}

// Linux shows a thread's name only when it fits in 15 characters.
Canceller::Canceller() : juce::Thread ("Tarnwick cancel") { startThread (juce::Thread::Priority::normal); }

Canceller::~Canceller()
{
    // The flag goes up before the signal, so the woken thread sees it and leaves the loop.
    // stopThread() alone would not end a wait on this event.
    signalThreadShouldExit();
    wake.signal();
    stopThread (stopWaitMs);
}

void Canceller::watch (const std::shared_ptr<Updater::Core>& core)
{
    {
        const juce::ScopedLock sl (listLock);
        watched.push_back (core);
    }
    wake.signal();
}

void Canceller::adopt (std::shared_ptr<Updater::Core> core)
{
    {
        const juce::ScopedLock sl (listLock);
        orphans.push_back (std::move (core));
    }
    wake.signal();
}

void Canceller::cancelEverything()
{
    const juce::ScopedLock sl (listLock);
    for (const auto& core : orphans)
        cancelStreamOf (*core);
    for (const auto& weak : watched)
        if (const auto core = weak.lock())
            cancelStreamOf (*core);
}

void Canceller::run()
{
    while (! threadShouldExit())
    {
        bool idle;
        {
            const juce::ScopedLock sl (listLock);
            idle = watched.empty();
        }
        // A core added after the list was read is not missed: the signal stays set until this wait
        // takes it.
        wake.wait (idle ? idleWaitMs : watchingWaitMs);

        std::vector<std::shared_ptr<Updater::Core>> adopted;
        std::vector<std::weak_ptr<Updater::Core>> current;
        {
            const juce::ScopedLock sl (listLock);
            // Orphans are moved out, so each is cancelled in one pass only; watched cores are
            // copied because they stay listed.
            adopted.swap (orphans);
            current = watched;
        }

        for (const auto& core : adopted)
            cancelStreamOf (*core);
        tendChildrenLeftRunning();

        const auto now = juce::Time::getMillisecondCounter();
        for (const auto& weak : current)
        {
            if (const auto core = weak.lock(); core != nullptr && isPastDeadline (now, core->deadline.load()))
            {
                // Marked before the cancel, so a job ended by it can already see why. Clearing the
                // deadline keeps the next pass from firing again.
                core->timedOut = true;
                core->deadline = 0;
                cancelStreamOf (*core);
            }
        }

        const juce::ScopedLock sl (listLock);
        std::erase_if (watched, [] (const std::weak_ptr<Updater::Core>& weak) {
            const auto core = weak.lock();
            if (core == nullptr)
                return true;
            const juce::ScopedLock coreLock (core->lock);
            return core->stream == nullptr && core->deadline.load() == 0;
        });
        // The adopted cores go here; each is freed once its job has let go of it too.
    }
}
} // namespace tarnwick
