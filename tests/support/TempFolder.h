#pragma once

#include <juce_core/juce_core.h>

namespace ostrel::test
{
// A fresh folder below the system's temporary folder, removed with everything in it.
struct TempFolder
{
    TempFolder() { folder.createDirectory(); }
    ~TempFolder() { folder.deleteRecursively(); }
    TempFolder (const TempFolder&) = delete;
    TempFolder& operator= (const TempFolder&) = delete;

    // A random name: test processes running side by side must never share (and delete) one folder.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getNonexistentChildFile ("ostrel-test-" + juce::Uuid().toString(), "", false);
};
} // namespace ostrel::test
