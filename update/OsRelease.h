#pragma once

#include <juce_core/juce_core.h>

namespace tarnwick
{
// The running system as the minimum-system check sees it: the distribution's version (VERSION_ID of
// os-release, e.g. "12" on Debian 12), "" when it names none (rolling releases; the check is then skipped).
juce::String currentOSVersion();

// The distribution's ID of os-release (e.g. "debian"), "" when it names none. A VERSION_ID is only
// comparable with versions of the same ID.
juce::String currentOSId();

// The distribution's name for messages (NAME of os-release, e.g. "Debian GNU/Linux"), "Linux" when unknown.
juce::String currentOSName();

// The value of one KEY=value line of an os-release text, without its quotes; "" when missing.
juce::String osReleaseValue (const juce::String& osReleaseText, const juce::String& key);
} // namespace tarnwick
