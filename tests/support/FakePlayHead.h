#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace ostrel::test
{
// A host play head whose position the test sets; `present` false answers with no position at all.
struct FakePlayHead : juce::AudioPlayHead
{
    PositionInfo info;
    bool present = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! present)
            return {};
        return info;
    }

    void playAt (double ppq, double bpm = 120.0, int numerator = 4, int denominator = 4)
    {
        info.setIsPlaying (true);
        info.setPpqPosition (ppq);
        info.setBpm (bpm);
        info.setTimeSignature (TimeSignature { numerator, denominator });
    }
};
} // namespace ostrel::test
