/*
 * Chooses the centre frequencies of the vocoder bands and turns them into filters, pans and drift
 * rates. planBandFrequencies fixes the limits for the era, tries the notes of the key if the mode
 * asks for them, and falls back to even spacing. designBands then writes the plan into the bank.
 * Frequencies must rise with the band index, because each filter's bandwidth comes from the
 * distance to its neighbours.
 */
#include "dsp/vocoder/BandPlan.h"

#include "dsp/analysis/Scales.h"
#include "dsp/core/PitchClass.h"
#include "dsp/vocoder/EngineChoices.h"
#include "dsp/vocoder/EngineParamLimits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel
{
namespace
{
constexpr int kMaxCandidates = 160;
constexpr float kHybridKeyTop = 2800.0f;

struct Limits
{
    int bands;
    double lo, top;
    int mode;
};

Limits limitsOf (const EngineParams& p, double sampleRate) noexcept
{
    // The range counts octaves above 70 Hz: 7 gives 70 * 128 = 8960 Hz. The cap of 0.42 times the
    // sample rate keeps the top band below Nyquist.
    Limits l{used::bands (p), 70.0, std::min (0.42 * sampleRate, 70.0 * std::exp2 ((double) p.range)), p.bandMode};
    if (p.era == era::lofiRadio)
    {
        l.lo = 280.0;
        l.top = std::min (3600.0, l.top);
    }
    else if (p.era == era::retro78)
    {
        l.bands = std::min (l.bands, 14);
        l.lo = 100.0;
        l.top = std::min (0.42 * sampleRate, 7000.0);
        // Forcing the even mode makes planBandFrequencies skip the key plan for this era.
        l.mode = bandMode::classicEven;
    }
    return l;
}

BandFrequencies evenPlan (const Limits& l) noexcept
{
    BandFrequencies plan;
    plan.count = std::min (l.bands, kMaxBands);
    // Equal ratios, not equal distances: 8 bands from 70 to 8960 Hz lie one octave apart. The
    // division by count - 1 requires at least two bands.
    for (int k = 0; k < plan.count; ++k)
        plan.freq[(size_t) k] = (float) (l.lo * std::pow (l.top / l.lo, (double) k / (plan.count - 1)));
    return plan;
}

// Candidate bands in rising frequency: key notes (with their priority) and, for "Hybrid", even bands above.
struct Candidates
{
    std::array<float, kMaxCandidates> freq{};
    std::array<int, kMaxCandidates> priority{}; // -1: not a key band
    int count = 0, nonKey = 0;

    void add (float f, int bandPriority) noexcept
    {
        if (count == kMaxCandidates)
            return;
        freq[(size_t) count] = f;
        priority[(size_t) count++] = bandPriority;
        if (bandPriority < 0)
            ++nonKey;
    }
};

Candidates candidatesOf (const Limits& l, int root, int scale) noexcept
{
    Candidates c;
    const bool hybrid = l.mode == bandMode::hybrid;
    for (int m = 12; m <= 127; ++m)
    {
        const auto f = (float) (440.0 * std::exp2 ((m - 69) / 12.0));
        if (f < l.lo || f > l.top || (hybrid && f > kHybridKeyTop))
            continue;
        if (scaleHasPc (scale, root, m))
        {
            const auto note = (int) std::lround (12.0 * std::log2 (f / 440.0) + 69.0);
            c.add (f, kBandPriority[(size_t) pitchClass (note - root)]);
        }
    }
    if (hybrid)
        for (int k = 0;; ++k)
        {
            // Gives 3000, 3660, 4465 Hz and so on. Starting above kHybridKeyTop keeps the
            // candidate list in rising order, which keyPlan depends on.
            const auto f = 3000.0 * std::pow (1.22, k);
            if (f > l.top || c.count == kMaxCandidates)
                break;
            c.add ((float) f, -1);
        }
    return c;
}

// All candidates when they fit, else every non-key band and the most important key bands, in rising
// frequency; false when fewer than four remain (the plan is then even).
bool keyPlan (const Candidates& c, int bands, BandFrequencies& plan) noexcept
{
    // Holds indices into the candidates. As those rise in frequency, sorting the kept indices by
    // number puts the plan back in frequency order. Among equal priorities the stable sort prefers
    // the lower notes.
    std::array<int, kMaxCandidates> order{};
    for (int i = 0; i < c.count; ++i)
        order[(size_t) i] = i;

    int kept = c.count;
    if (c.count > bands)
    {
        // Stable insertion sort by priority (non-key bands, priority -1, first).
        for (int i = 1; i < c.count; ++i)
            for (int j = i;
                 j > 0 && c.priority[(size_t) order[(size_t) j - 1]] > c.priority[(size_t) order[(size_t) j]]; --j)
                std::swap (order[(size_t) j - 1], order[(size_t) j]);
        // With 20 bands and 10 non-key candidates, 10 key notes stay. The minimum of 4 key notes
        // can lift the plan above the requested number: 8 bands with 10 non-key candidates keep up
        // to 14.
        const int keep = std::max (bands - c.nonKey, 4);
        kept = std::min (keep + c.nonKey, c.count);
        std::sort (order.begin(), order.begin() + kept);
    }
    if (kept < 4)
        return false;

    plan.count = std::min (kept, kMaxBands);
    for (int i = 0; i < plan.count; ++i)
        plan.freq[(size_t) i] = c.freq[(size_t) order[(size_t) i]];
    return true;
}

float qMultiplier (int eraChoice) noexcept
{
    if (eraChoice == era::hdSpectral)
        return 1.5f;
    if (eraChoice == era::talkbox)
        return 1.3f;
    if (eraChoice == era::retro78)
        return 0.8f;
    return 1.0f;
}

// Ratio of the band's neighbours' frequencies: the bandwidth the band covers.
double spacingRatio (const BandFrequencies& plan, int i) noexcept
{
    const auto f = [&] (int k) { return (double) plan.freq[(size_t) k]; };
    if (plan.count == 1)
        return 2.0;
    if (i == 0)
        return f (1) / f (0);
    if (i == plan.count - 1)
        return f (i) / f (i - 1);
    // The two neighbours span two gaps, so the root gives the average gap: around 400 Hz,
    // neighbours at 200 and 800 give 2, one octave. The end bands have a single gap to go by.
    return std::sqrt (f (i + 1) / f (i - 1));
}
} // namespace

// Rounding makes small parameter movements give equal inputs: formant 0 and 0.04 both become 200.
BandPlanInputs BandPlanInputs::of (const EngineParams& p, int root, int scale, bool noKeyYet) noexcept
{
    return {p.bandMode,
            root,
            scale,
            used::bands (p),
            std::lround (p.range * 10.0f),
            std::lround (p.res),
            std::lround (p.formant * 10.0f + 200.0f),
            p.era,
            std::lround (p.width),
            noKeyYet};
}

BandFrequencies planBandFrequencies (const EngineParams& p, int root, int scale, double sampleRate) noexcept
{
    const auto limits = limitsOf (p, sampleRate);
    if (limits.mode == bandMode::keyLocked || limits.mode == bandMode::hybrid)
    {
        BandFrequencies plan;
        if (keyPlan (candidatesOf (limits, root, scale), limits.bands, plan))
            return plan;
    }
    return evenPlan (limits);
}

void designBands (BandBank& bands, int previousCount, const BandFrequencies& plan, const EngineParams& p,
                  double sampleRate) noexcept
{
    // Only the analysis filters move. At formant +12 the factor is 0.5, so the 1000 Hz band
    // listens at 500 Hz and the voice's formants sound an octave higher.
    const auto formantFactor = std::exp2 (-p.formant / 12.0);
    const auto width = p.era == era::space ? 1.0 : p.width / 100.0;
    const auto resonance = std::pow (4.4, p.res / 100.0) * 0.62 * qMultiplier (p.era);

    for (int i = 0; i < plan.count; ++i)
    {
        const auto b = (size_t) i;
        const auto f = (double) plan.freq[b];
        const auto octaves = std::max (std::log2 (spacingRatio (plan, i)), 0.02);
        // Q for a bandwidth of that many octaves: one octave gives 1.41. Resonance then scales it,
        // by 0.62 at res 0 and 2.73 at res 100 before the era's factor. The floor of 0.02 octaves
        // keeps the divisor away from zero.
        const auto q0 = 1.0 / (2.0 * std::sinh (octaves * std::numbers::ln2 / 2.0));
        const auto q = std::clamp (resonance * q0, 0.5, 120.0);
        bands.freq[b] = (float) f;
        bands.q[b] = (float) q;

        Biquad design;
        design.setBandPass (formantFactor * f, sampleRate, q);
        bands.analysis[0].setCoefficients (i, design);
        bands.analysis[1].setCoefficients (i, design);
        bands.analysis[1].clear (i);
        design.setBandPass (f, sampleRate, q);
        for (auto* synth : {bands.synthL, bands.synthR})
            for (int s = 0; s < 2; ++s)
                synth[s].setCoefficients (i, design);

        // Even bands go left and odd bands right. Width 100 puts them fully to the sides, width 0
        // gives 0.707 on both; the squares of the two gains add up to 1 at any width.
        const auto pan = (i % 2 == 1 ? width : -width);
        bands.gainL[b] = (float) std::cos ((pan + 1.0) * std::numbers::pi / 4.0);
        bands.gainR[b] = (float) std::sin ((pan + 1.0) * std::numbers::pi / 4.0);

        // Spreads the rates from 0.05 to just under 0.3 Hz in a fixed, scattered order, so
        // neighbours do not wander together: band 0 gets 0.05 Hz, band 1 about 0.21 Hz.
        const auto driftHz = 0.05 + 0.25 * ((i * 7919) % 97) / 97.0;
        // The phase step covers 32 samples, so driftBands has to run once per control tick to keep
        // these rates.
        bands.driftIncrement[b] = (float) (2.0 * std::numbers::pi * 32.0 * driftHz / sampleRate);

        // Bands that were already playing keep their envelopes and gate; those new to the plan
        // start from silence, whatever an earlier, larger plan left in them.
        if (i >= previousCount)
            bands.clearRunningState (i);
    }
    for (int i = plan.count; i < BandBank::lanesFor (plan.count); ++i)
        bands.makeInert (i);
}

} // namespace ostrel
