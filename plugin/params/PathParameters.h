#pragma once

#include "plugin/params/RawParameter.h"

// The parameters the audio path itself reads (the engine's record has its own sources).
struct PathParameters
{
    explicit PathParameters (juce::AudioProcessorValueTreeState&);

    RawParameter engMode, fixedLat, pitchOn, pitchKeep;
    RawParameter bypass, inGain, outGain, mix, dryWet, wetSolo;
    RawParameter part, hBal, sectionsOn;
    RawParameter keyAuto, root, scale, fxTarget;
    RawParameter freeze, feedback;
    RawParameter rvbOn, rvbSize, rvbShimmer, rvbPre;
    RawParameter dlyOn, dlyTime, dlyFb, dlyWash;
};
