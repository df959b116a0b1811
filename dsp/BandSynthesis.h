#pragma once

#include "dsp/BandBank.h"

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

// The band loop, for one sample of the `count` bands of a plan (it runs whole lane groups; the inert
// bands beyond the plan add nothing). Several bands go through each instruction.
struct BandKernels
{
    // The voice's band envelope follows the analysis filters, the carrier's band is normalised to its
    // tracked level and scaled by the band's smoothed control gain; the bands are panned and summed.
    StereoSample (*synthesise) (BandBank&, int count, float voice, const BandCarrier&,
                                const TrackerCoefficients&) noexcept;
    // Only the voice's side (envelope followers and gain smoothing), while nothing hears the synthesis.
    void (*follow) (BandBank&, int count, float voice) noexcept;
    const char* name;
};

// The widest build of the band loop this processor runs (AVX2 where it has it), chosen once.
const BandKernels& bandKernels() noexcept;

// The builds themselves: the x86-64 baseline, and AVX2 (null when not built or not supported here).
const BandKernels& baselineBandKernels() noexcept;
const BandKernels* avx2BandKernels() noexcept;

} // namespace ostrel
