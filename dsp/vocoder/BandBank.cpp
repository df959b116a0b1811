/*
 * Copies filter designs in and out of the per-band lane arrays and wipes or repairs what the bands
 * accumulate while they run. Coefficients and states sit in separate arrays, so a band can be
 * redesigned without losing its state. prepareRings sets the ring length that envelopeRing and
 * clearRunningState rely on, and is the one method here that allocates.
 */
#include "dsp/vocoder/BandBank.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{

void BiquadLanes::setCoefficients (int band, const Biquad& design) noexcept
{
    const auto b = (std::size_t) band;
    b0[b] = design.b0;
    b1[b] = design.b1;
    b2[b] = design.b2;
    a1[b] = design.a1;
    a2[b] = design.a2;
}

Biquad BiquadLanes::section (int band) const noexcept
{
    const auto b = (std::size_t) band;
    Biquad f;
    f.b0 = b0[b];
    f.b1 = b1[b];
    f.b2 = b2[b];
    f.a1 = a1[b];
    f.a2 = a2[b];
    f.s1 = s1[b];
    f.s2 = s2[b];
    return f;
}

void BiquadLanes::clear (int band) noexcept
{
    s1[(std::size_t) band] = s2[(std::size_t) band] = 0.0f;
}

// One non-finite state resets the pair, so the section restarts from rest and not from half a
// state.
void BiquadLanes::repair (int band) noexcept
{
    const auto b = (std::size_t) band;
    if (!std::isfinite (s1[b]) || !std::isfinite (s2[b]))
        clear (band);
}

BandBank::BandBank() noexcept
{
    std::fill (std::begin (q), std::end (q), 1.0f);
    // A gate that starts open keeps a band from fading in through the gate glide of
    // BandGains::tick.
    std::fill (std::begin (seqGate), std::end (seqGate), 1.0f);
}

void BandBank::prepareRings (std::size_t length)
{
    ringSize = length;
    envelopeRings.assign ((std::size_t) kMaxBands * length, 0.0f);
}

void BandBank::clearRunningState (int band) noexcept
{
    const auto b = (std::size_t) band;
    for (auto* filters : {analysis, synthL, synthR})
        for (int i = 0; i < 2; ++i)
            filters[i].clear (band);
    env[b] = meanSquare[b] = rms[b] = 0.0f;
    trackerL[b] = trackerR[b] = 0.0f;
    appliedGain[b] = controlGain[b] = 0.0f;
    seqGate[b] = 1.0f;
    holdPeak[b] = frozenEnv[b] = 0.0f;
    std::fill_n (envelopeRing (band), ringSize, 0.0f);
}

void BandBank::repairNonFinite (int band) noexcept
{
    const auto b = (std::size_t) band;
    for (auto* filters : {analysis, synthL, synthR})
        for (int i = 0; i < 2; ++i)
            filters[i].repair (band);
    for (auto* values : {env, meanSquare, rms})
        if (!std::isfinite (values[b]))
            values[b] = 0.0f;
}

// With coefficients and state at zero, a section adds nothing to the sum. For a plan of 20 bands
// the loop runs 24, so bands 20 to 23 are the ones to silence.
void BandBank::makeInert (int band) noexcept
{
    const Biquad none{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (auto* filters : {analysis, synthL, synthR})
        for (int i = 0; i < 2; ++i)
            filters[i].setCoefficients (band, none);
    clearRunningState (band);
    gainL[(std::size_t) band] = gainR[(std::size_t) band] = 0.0f;
}

void BandBank::clearSynthesis (int count) noexcept
{
    for (int b = 0; b < count; ++b)
    {
        for (auto* filters : {synthL, synthR})
            for (int i = 0; i < 2; ++i)
                filters[i].clear (b);
        trackerL[(std::size_t) b] = trackerR[(std::size_t) b] = 0.0f;
    }
}

} // namespace ostrel
