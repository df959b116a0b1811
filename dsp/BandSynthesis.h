#pragma once

#include "dsp/CarrierFrame.h"
#include "dsp/EngineBand.h"

#include <span>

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

// One sample of every band: the voice's band envelope follows the analysis filters, the carrier's
// band is normalised to its tracked level and scaled by the band's smoothed control gain; the bands
// are panned and summed.
StereoSample synthesiseBands (std::span<EngineBand> bands, float voice, const BandCarrier& carrier,
                              const TrackerCoefficients& trackers) noexcept;

} // namespace ostrel
