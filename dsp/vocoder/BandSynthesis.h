#pragma once

#include "dsp/vocoder/BandBank.h"

namespace ostrel
{

// The carrier of one sample as the bands see it: the signal and the floors below which a band's own
// carrier level does not count (so that a band without carrier energy cannot blow up).
struct BandCarrier
{
    float left = 0.0f, right = 0.0f;
    bool stereo = false;
    float floorL = 1e-5f, floorR = 1e-5f;
};

// One-pole coefficients of the carrier level trackers: rising (12 ms) and falling (200 ms).
struct TrackerCoefficients
{
    float rise = 0.0f, fall = 0.0f;
};

struct StereoSample
{
    float left = 0.0f, right = 0.0f;
};

} // namespace ostrel
