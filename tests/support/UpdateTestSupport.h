#pragma once

#include "update/SharedPool.h"
#include "update/TemporaryFolder.h"
#include "update/Updater.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

namespace ostrel::test
{
// A fresh folder in the system's temporary folder, removed with everything in it.
struct TempFolder : tarnwick::TemporaryFolder
{
    TempFolder() : tarnwick::TemporaryFolder ("ostrel-test-") {}
};

// Runs the message loop (this thread is the message thread) until done() or the time is up.
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}

// Runs the message loop for a while, for "nothing more arrives" checks.
inline void pumpFor (int ms) { pumpUntil ([] { return false; }, ms); }

// Waits until the state queue (one thread, jobs in order) has done every job queued before this call,
// such as an answer a finished check still has to write.
inline bool waitForStateQueue (int timeoutMs = 5000)
{
    auto done = std::make_shared<juce::WaitableEvent>();
    return tarnwick::runOnStateQueue ([done] { done->signal(); }) && done->wait (timeoutMs);
}

// An executable shell script in the folder, standing in for a tool.
inline juce::File writeScript (const juce::File& folder, const juce::String& name, const juce::String& body)
{
    const auto f = folder.getChildFile (name);
    f.replaceWithText ("#!/bin/sh\n" + body + "\n", false, false, "\n");
    f.setExecutePermission (true);
    return f;
}

// Runs a program (no shell) and gives its exit code, or -1 when it did not finish in time.
inline int runProgram (const juce::StringArray& arguments, juce::String* output = nullptr, int timeoutMs = 30000)
{
    juce::ChildProcess p;
    if (! p.start (arguments))
        return -1;
    const auto text = p.readAllProcessOutput();
    if (! p.waitForProcessToFinish (timeoutMs))
    {
        p.kill();
        return -1;
    }
    if (output != nullptr)
        *output = text;
    return static_cast<int> (p.getExitCode());
}

// Every event an updater delivers, in order.
struct EventLog
{
    void attach (tarnwick::Updater& u)
    {
        u.listener = [this] (const juce::var& e) { events.push_back (e); };
    }

    std::vector<juce::var> ofType (const juce::String& type) const
    {
        std::vector<juce::var> found;
        for (const auto& e : events)
            if (e["type"].toString() == type)
                found.push_back (e);
        return found;
    }

    bool waitForCount (size_t n, int timeoutMs = 5000)
    {
        return pumpUntil ([this, n] { return events.size() >= n; }, timeoutMs);
    }

    // Waits for an event that is not "progress" and gives it (void when none came in time).
    juce::var waitForResult (int timeoutMs = 10000)
    {
        juce::var result;
        pumpUntil (
            [this, &result] {
                for (const auto& e : events)
                    if (e["type"].toString() != "progress")
                        result = e;
                return ! result.isVoid();
            },
            timeoutMs);
        return result;
    }

    std::vector<juce::var> events;
};
} // namespace ostrel::test
