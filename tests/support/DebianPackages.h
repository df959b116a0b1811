#pragma once

#include <juce_core/juce_core.h>

namespace ostrel::test
{
// Builds a Debian package with dpkg-deb: its control file names it and its version, and it holds one file
// of payloadBytes random bytes (stored uncompressed, so the package is a little larger than that).
bool makeDebianPackage (const juce::File& out, const juce::String& name, const juce::String& version,
                        size_t payloadBytes, int seed = 1);
} // namespace ostrel::test
