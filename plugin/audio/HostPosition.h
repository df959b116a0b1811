#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// What one chunk takes from the host's play head, with the stand-ins for what the host leaves out.
struct HostPosition
{
    bool hasPlayHead = false;
    double bpm = 120.0;
    double ppq = 0.0;
    int beatsPerBar = 4;
    bool playing = false;
    bool looping = false; // the host gave loop points and reports looping
    double loopStart = 0.0, loopEnd = 0.0; // quarter notes
};

// Beats per bar of a time signature: max(1, lround(4 * numerator / denominator)), a denominator
// below 2 counting as 1; 4 without a time signature.
int beatsPerBarOf (const juce::Optional<juce::AudioPlayHead::TimeSignature>&) noexcept;

HostPosition hostPositionFrom (const juce::Optional<juce::AudioPlayHead::PositionInfo>&) noexcept;

HostPosition readHostPosition (juce::AudioPlayHead*);
