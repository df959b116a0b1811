#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <optional>
#include <vector>

namespace ostrel
{
// What a lane keeps of an audio file: at most four seconds, mono, peak-normalised to 0.9.
struct LaneSampleData
{
    std::vector<float> samples;
    double sampleRate = 0.0;
};

inline constexpr double laneSampleSeconds = 4.0;
inline constexpr int minLaneSampleLength = 16;
// Audio file headers are untrusted: readers beyond these are refused.
inline constexpr double maxLaneSampleRate = 768000.0;
inline constexpr int maxLaneSampleChannels = 64;
// The largest FLAC the plug-in embeds: four seconds of full-scale noise at the highest rate the FLAC
// writer takes (655350 Hz), 16-bit mono, which libFLAC stores verbatim: 5250440 bytes (measured:
// LaneSampleData test). Larger embedded data is not decoded, and its text is not kept on restore.
inline constexpr juce::int64 maxEmbeddedSampleBytes = 5'400'000;
// That many bytes as JUCE's Base64 text: the byte count, '.', then six bits per character.
inline constexpr int maxEmbeddedSampleChars = 7 + 1 + static_cast<int> ((maxEmbeddedSampleBytes * 8 + 5) / 6);

// Reads the first four seconds (block by block), averages the channels, replaces non-finite samples
// by silence and scales a non-silent result to a peak of 0.9. Nothing for an impossible sample
// rate or channel count, fewer than 16 samples or a failed read.
std::optional<LaneSampleData> readLaneSample (juce::AudioFormatReader&);

// The samples as 16-bit mono FLAC; empty when the writer refuses the rate.
juce::MemoryBlock laneSampleFlac (const LaneSampleData&);

// The samples as 16-bit mono FLAC in JUCE's Base64 text; empty when the writer refuses the rate.
juce::String encodeLaneSampleFlac (const LaneSampleData&);

// A FLAC reader over embedded Base64 text ("<byte count>.<chars>"). The count is checked against
// maxEmbeddedSampleBytes and the text length before anything is allocated.
std::unique_ptr<juce::AudioFormatReader> readEmbeddedLaneSample (const juce::String& base64);

// The decoded bytes of JUCE's Base64 text, refusing a count that is not positive, above `maxBytes`,
// or larger than the characters that follow can carry.
std::optional<juce::MemoryBlock> decodeBoundedBase64 (const juce::String&, juce::int64 maxBytes);
} // namespace ostrel
