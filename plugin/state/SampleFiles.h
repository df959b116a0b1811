#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace ostrel
{
// Lane-sample files larger than this are not read or copied.
inline constexpr juce::int64 maxSampleFileBytes = juce::int64 { 512 } * 1024 * 1024;

// A regular file (not a folder, FIFO or device) no larger than maxSampleFileBytes whose extension
// names an audio format (WAV, AIFF, FLAC, Ogg, MP3, M4A).
bool isUsableSampleFile (const juce::File&);

// A path kept in a stored state, when it is absolute; relative paths and home shorthands are
// never resolved against wherever the host happens to run.
std::optional<juce::File> storedSamplePath (const juce::String&);

// A bare file name from a stored state, when it names an entry of `folder` (no separators, no "."
// or "..").
std::optional<juce::File> sampleInFolder (const juce::File& folder, const juce::String& fileName);
} // namespace ostrel
