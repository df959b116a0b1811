#pragma once

#include <juce_core/juce_core.h>

namespace tarnwick
{
// Install claims of this process, one per lock name: two jobs of one process never work on the same
// package at once (the cross-process lock cannot tell them apart).
struct InProcessClaims
{
    // Claims the name when no other job holds it.
    static bool tryClaim (const juce::String& name);

    // Gives up every claim of the name.
    static void unclaim (const juce::String& name);
};
} // namespace tarnwick
