/*
 * Reads the play head and turns its optional answers into a HostPosition with usable numbers.
 * Missing or non-finite values are replaced, so readTransport can calculate without checking them
 * again.
 */
#include "plugin/audio/HostPosition.h"

#include <cmath>

namespace
{
double finiteOr (const juce::Optional<double>& value, double fallback) noexcept
{
    return value.hasValue() && std::isfinite (*value) ? *value : fallback;
}
} // namespace

int beatsPerBarOf (const juce::Optional<juce::AudioPlayHead::TimeSignature>& signature) noexcept
{
    if (! signature.hasValue())
        return 4;
    const auto denominator = signature->denominator < 2 ? 1 : signature->denominator;
    // 6/8 gives 4 * 6 / 8 = 3 quarter notes, and 7/8 gives 3.5, rounded to 4. The lower limit of 1
    // keeps divisions by the bar length valid.
    const auto beats = std::lround (4.0 * signature->numerator / denominator);
    return (int) juce::jlimit (1L, 1024L, beats);
}

HostPosition hostPositionFrom (const juce::Optional<juce::AudioPlayHead::PositionInfo>& info) noexcept
{
    HostPosition position;
    // hasPlayHead stays false here, so readTransport leaves the published cycle values alone.
    if (! info.hasValue())
        return position;

    position.hasPlayHead = true;
    position.bpm = finiteOr (info->getBpm(), 120.0);
    position.ppq = finiteOr (info->getPpqPosition(), 0.0);
    position.beatsPerBar = beatsPerBarOf (info->getTimeSignature());
    position.playing = info->getIsPlaying();

    if (const auto loop = info->getLoopPoints(); loop.hasValue() && info->getIsLooping()
                                                 && std::isfinite (loop->ppqStart) && std::isfinite (loop->ppqEnd))
    {
        position.looping = true;
        position.loopStart = loop->ppqStart;
        position.loopEnd = loop->ppqEnd;
    }
    return position;
}

HostPosition readHostPosition (juce::AudioPlayHead* playHead)
{
    if (playHead == nullptr)
        return {};
    return hostPositionFrom (playHead->getPosition());
}
