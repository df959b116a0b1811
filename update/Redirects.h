#pragma once

#include <juce_core/juce_core.h>

namespace tarnwick
{
// The address a redirect's Location names, resolved against the address that answered with it
// (absolute, scheme-relative, absolute-path or relative-path references); "" when there is none.
juce::String redirectTarget (const juce::String& current, const juce::String& location);

// A transfer follows a redirect only over https to the host and port its first address named.
bool mayFollowRedirect (const juce::String& firstAddress, const juce::String& target);
} // namespace tarnwick
