#pragma once

#include <juce_core/juce_core.h>

namespace tarnwick
{
// A fresh folder in the system's temporary folder, removed with everything in it.
struct TemporaryFolder
{
    explicit TemporaryFolder (const juce::String& prefix)
        : path (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (prefix + juce::Uuid().toString()))
    {
        path.createDirectory();
    }
    ~TemporaryFolder() { path.deleteRecursively(); }

    const juce::File path;
    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};
} // namespace tarnwick
