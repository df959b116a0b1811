#pragma once

#include "dsp/core/Biquad.h"

#include <cstddef>
#include <vector>

namespace ostrel
{

constexpr int kMaxBands = 64;

// One value per band, aligned for whole lane groups.
using PerBand = float[kMaxBands];

// Second-order sections of every band, laid out as one array per coefficient and state (element b
// belongs to band b), so that the band loop runs several bands at once.
struct BiquadLanes
{
    alignas (32) PerBand b0{}, b1{}, b2{}, a1{}, a2{};
    alignas (32) PerBand s1{}, s2{};

    // Takes a design's coefficients; the band's state is kept.
    void setCoefficients (int band, const Biquad& design) noexcept;
    // The band's section as one filter (coefficients and state).
    Biquad section (int band) const noexcept;
    void clear (int band) noexcept;
    // Clears the band's state when it is no longer finite.
    void repair (int band) noexcept;
};

// The vocoder bands as structure of arrays: filters, envelope followers, carrier trackers, gains and
// the envelope delay rings. The band loop runs over whole groups of `laneGroup` bands; the bands of the
// last group beyond the plan are kept inert (no coefficients, no state, no gain), so they add nothing.
struct BandBank
{
    static constexpr int laneGroup = 8;

    // The bands the loop runs for a plan of `count` bands: whole groups.
    static constexpr int lanesFor (int count) noexcept { return (count + laneGroup - 1) / laneGroup * laneGroup; }

    BiquadLanes analysis[2];
    BiquadLanes synthL[2], synthR[2];
    alignas (32) PerBand freq{}, q{};
    alignas (32) PerBand env{}, meanSquare{}, rms{}; // env: the envelope amplitude
    alignas (32) PerBand attack{}, release{}, rmsCoef{};
    alignas (32) PerBand trackerL{}, trackerR{}; // carrier level trackers
    alignas (32) PerBand appliedGain{}, controlGain{}, seqGate{}, holdPeak{}, frozenEnv{};
    alignas (32) PerBand gainL{}, gainR{};
    alignas (32) PerBand driftPhase{}, driftIncrement{};

    BandBank() noexcept;

    // Sizes every band's envelope delay ring (one entry per control tick), all zero.
    void prepareRings (std::size_t length);
    int ringLength() const noexcept { return (int) ringSize; }
    float* envelopeRing (int band) noexcept { return envelopeRings.data() + (std::size_t) band * ringSize; }

    // Clears what the band has heard and played; the band plan (frequency, coefficients, pan) stays.
    void clearRunningState (int band) noexcept;
    // Zeroes filter states and envelope values that have gone non-finite.
    void repairNonFinite (int band) noexcept;
    // Takes the band out of the plan: no coefficients, state or gains, so the loop finds it silent.
    void makeInert (int band) noexcept;
    // Clears the synthesis side (filters and carrier trackers) of the bands, for a fresh start of the
    // band synthesis after it has been paused.
    void clearSynthesis (int count) noexcept;

private:
    std::vector<float> envelopeRings; // kMaxBands rings of ringSize entries
    std::size_t ringSize = 0;
};

} // namespace ostrel
