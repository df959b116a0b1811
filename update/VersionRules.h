#pragma once

#include <juce_core/juce_core.h>

namespace tarnwick
{
// Splits "v1.2.3-beta4" into its numbers {1, 2, 3} and its suffix "beta4".
void splitVersion (const juce::String& text, juce::Array<int>& numbers, juce::String& suffix);

// -1, 0 or +1 as version a is lower than, equal to or higher than version b. A suffix ("-beta", "+build")
// makes a version lower than the same numbers without one.
int compareVersions (const juce::String& a, const juce::String& b);
} // namespace tarnwick
