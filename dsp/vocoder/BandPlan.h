#pragma once

#include "dsp/vocoder/BandBank.h"
#include "dsp/vocoder/EngineParams.h"

#include <array>

namespace ostrel
{

// Order in which key bands are kept when there are more than the plan has room for, indexed by the
// pitch class above the key root: root, fifth, minor and major third, sevenths, second, fourth,
// sixths, minor second, tritone.
inline constexpr std::array<int, 12> kBandPriority{0, 10, 6, 2, 3, 7, 11, 1, 9, 8, 4, 5};

// The centre frequencies of a band plan, lowest first.
struct BandFrequencies
{
    int count = 0;
    std::array<float, kMaxBands> freq{};
};

// The record fields a band plan depends on, at the resolution the bands follow them. Two equal
// values give the same plan; the plan is rebuilt when they differ.
struct BandPlanInputs
{
    int bandMode = -1, root = 0, scale = 0, bands = 0;
    long range = 0, res = 0, formant = 0; // 0.1 octave, 1 %, 0.1 semitone
    int era = 0;
    long width = 0;        // 1 %
    bool noKeyYet = false; // "Auto Key" has not found a key: the plan is even

    static BandPlanInputs of (const EngineParams& p, int root, int scale, bool noKeyYet) noexcept;
    bool operator== (const BandPlanInputs&) const = default;
};

// Lays out the centre frequencies: key-locked (the scale's notes, the most important kept), classic
// even (log-spaced) or hybrid (key notes up to 2.8 kHz, then even bands), with the era's own limits.
BandFrequencies planBandFrequencies (const EngineParams& p, int root, int scale, double sampleRate) noexcept;

// Designs the bands of a plan: Q from the spacing and resonance, analysis filters shifted by the
// formant, pan, drift rate. Bands at or above previousCount are new and start from silence; the rest of
// the last lane group is made inert.
void designBands (BandBank& bands, int previousCount, const BandFrequencies& plan, const EngineParams& p,
                  double sampleRate) noexcept;

} // namespace ostrel
