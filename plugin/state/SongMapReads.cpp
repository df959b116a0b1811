// The song map as others read it: the audio thread's section under the host position, and a copy.
#include "plugin/state/SessionState.h"

int SessionState::findSection (double position) const noexcept
{
    for (size_t i = 0; i < sections.size(); ++i)
        if (sections[i].start <= position && position < sections[i].end)
            return static_cast<int> (i);
    return -1;
}

std::optional<int> SessionState::tryApplySection (double position, ostrel::EngineParams& p) const noexcept
{
    if (! sectionsLock.tryEnter())
        return std::nullopt;

    // The overrides were clamped and merged when the map was set.
    const auto found = findSection (position);
    if (found >= 0)
        sections[(size_t) found].resolved.applyTo (p);
    sectionsLock.exit();
    return found;
}

std::vector<SessionState::Section> SessionState::sectionsCopy() const
{
    const juce::SpinLock::ScopedLockType lock (sectionsLock);
    return sections;
}
