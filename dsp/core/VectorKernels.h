#pragma once

#include "dsp/vocoder/BandBank.h"
#include "dsp/vocoder/BandSynthesis.h"

namespace ostrel
{

// The engine's loops that run several values through each instruction: the vocoder's band loop and
// the pitch tracker's difference function. They are built once per instruction set; one build is
// chosen for the processor the plug-in runs on (AVX2 where it has it), once.
struct VectorKernels
{
    // One sample of the `count` bands of a plan (the loop runs whole lane groups; the inert bands
    // beyond the plan add nothing): the voice's band envelope follows the analysis filters, the
    // carrier's band is normalised to its tracked level and scaled by the band's smoothed control
    // gain; the bands are panned and summed.
    StereoSample (*synthesiseBands) (BandBank&, int count, float voice, const BandCarrier&,
                                     const TrackerCoefficients&) noexcept;
    // Only the voice's side (envelope followers and gain smoothing), while nothing hears the synthesis.
    void (*followBands) (BandBank&, int count, float voice) noexcept;
    // The pitch tracker's squared differences: d[tau] = sum over j < window of (x[j] - x[j + tau])^2,
    // for tau in [1, tauMax], taken in eight partial sums (j modulo 8) and then added in order.
    void (*differences) (const float* x, int window, int tauMax, float* d) noexcept;
    const char* name;
};

// The widest build this processor runs. The first call chooses; call it off the audio thread first.
const VectorKernels& vectorKernels() noexcept;

// The builds themselves: the x86-64 baseline, and AVX2 (null when not built or not supported here).
const VectorKernels& baselineVectorKernels() noexcept;
const VectorKernels* avx2VectorKernels() noexcept;

} // namespace ostrel
