/*
 * Keeps one process-wide list of claimed names, which both calls read and change under the same
 * lock.
 */
#include "update/InstallClaims.h"

namespace tarnwick
{
namespace
{
juce::CriticalSection& lock()
{
    static juce::CriticalSection cs;
    return cs;
}

juce::StringArray& held()
{
    static juce::StringArray names;
    return names;
}
} // namespace

bool InProcessClaims::tryClaim (const juce::String& name)
{
    const juce::ScopedLock sl (lock());
    if (held().contains (name))
        return false;
    held().add (name);
    return true;
}

void InProcessClaims::unclaim (const juce::String& name)
{
    const juce::ScopedLock sl (lock());
    // Nothing checks who claimed the name, so only its holder may call this.
    held().removeString (name);
}
} // namespace tarnwick
