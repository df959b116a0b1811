// The vectorised band loop against the band loop written one band at a time: the engine's output in
// every era and with every carrier, through each build of the loop this processor can run.
#include "dsp/core/VectorKernels.h"
#include "dsp/vocoder/EngineChoices.h"
#include "dsp/vocoder/OstrelEngine.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using namespace ostrel;

constexpr double kRate = 48000.0;
// One-pole step per sample towards the control gain: after 16 samples about 64 % of a jump is
// covered, since 1 - (15/16)^16 is 0.64.
constexpr float kGainSmoothing = 0.0625f;
// Shared by the engine's parameters and the tolerance of the comparison, which have to agree on
// the quantiser's step.
constexpr float kDrive = 20.0f;

// The section is a local object, so its two state values are stored back into the lanes; without
// that, each sample would filter from the same old state.
float runSection (BiquadLanes& lanes, int b, float x)
{
    auto section = lanes.section (b);
    const float y = section.process (x);
    lanes.s1[b] = section.s1;
    lanes.s2[b] = section.s2;
    return y;
}

// Two cascaded analysis sections feed a mean-square follower, whose root is smoothed again. The
// factor sqrt 2 turns rms into the peak of a sine: peak 0.5 has mean square 0.125, rms 0.354 and
// envelope 0.5.
void followVoice (BandBank& k, int b, float voice)
{
    const float y = runSection (k.analysis[1], b, runSection (k.analysis[0], b, voice));
    const float power = y * y;
    // Attack or release is chosen against the mean square from before this sample, so the
    // comparison has to use the value not yet updated.
    k.meanSquare[b] += (power - k.meanSquare[b]) * (power > k.meanSquare[b] ? k.attack[b] : k.release[b]);
    k.rms[b] += (std::sqrt (k.meanSquare[b]) - k.rms[b]) * k.rmsCoef[b];
    k.env[b] = 1.41421354f * k.rms[b];
    k.appliedGain[b] += (k.controlGain[b] - k.appliedGain[b]) * kGainSmoothing;
}

// The tracker follows the carrier band's magnitude and is updated before it divides, so a sudden
// onset already counts. The floor limits the boost of a quiet band: y 0.001 with tracker 0.001 and
// floor 0.01 gives 0.1 times the gain, not 1.
float normalisedBand (BiquadLanes (&synth)[2], float& tracker, int b, float carrier, float floor, float gain,
                      const TrackerCoefficients& t)
{
    const float y = runSection (synth[1], b, runSection (synth[0], b, carrier));
    const float magnitude = std::abs (y);
    tracker += (magnitude - tracker) * (magnitude > tracker ? t.rise : t.fall);
    return y / std::max (floor, tracker) * gain;
}

// One band after the other, summed in band order.
StereoSample scalarSynthesise (BandBank& k, int count, float voice, const BandCarrier& c,
                               const TrackerCoefficients& t) noexcept
{
    StereoSample sum;
    for (int b = 0; b < count; ++b)
    {
        // Comes first because it moves appliedGain, which both channels below read for this same
        // sample.
        followVoice (k, b, voice);
        const float left = normalisedBand (k.synthL, k.trackerL[b], b, c.left, c.floorL, k.appliedGain[b], t);
        // A mono carrier reuses the left result, and the right filters and tracker do not advance.
        const float right =
            c.stereo ? normalisedBand (k.synthR, k.trackerR[b], b, c.right, c.floorR, k.appliedGain[b], t) : left;
        sum.left += left * k.gainL[b];
        sum.right += right * k.gainR[b];
    }
    return sum;
}

void scalarFollow (BandBank& k, int count, float voice) noexcept
{
    for (int b = 0; b < count; ++b)
        followVoice (k, b, voice);
}

// Only the two band loops are replaced; differences comes from the baseline build, so it cannot
// cause a mismatch with that build.
const VectorKernels kScalar{scalarSynthesise, scalarFollow, baselineVectorKernels().differences, "scalar"};

struct Output
{
    std::vector<float> left, right;
};

// Each run gets a new engine, so no filter or tracker state leaks from one build or style into the
// next. The kernels are held by pointer and must outlive the run.
Output runEngine (const VectorKernels& kernels, int eraChoice, int carrierChoice, const std::vector<float>& voice)
{
    auto engine = std::make_unique<OstrelEngine>();
    engine->prepare (kRate);
    engine->kernels = &kernels;

    EngineParams p;
    p.era = eraChoice;
    p.carrier[0] = carrierChoice;
    p.bands = 36; // five lane groups, the last with four inert bands
    p.voices[0] = {true, 8};
    p.voices[1] = {true, 2, 80.0f, 8.0f, 60.0f}; // a stereo carrier with "Harmony"
    p.drift = 60.0f;
    p.drive = kDrive;
    Transport transport;
    transport.playing = true;

    Output out{std::vector<float> (voice.size()), std::vector<float> (voice.size())};
    for (size_t i = 0; i < voice.size(); i += 256)
    {
        // The last block may be short: a voice of 10080 samples makes 39 blocks of 256 and one of
        // 96.
        const auto n = std::min<size_t> (256, voice.size() - i);
        engine->process (voice.data() + i, nullptr, nullptr, nullptr, out.left.data() + i, out.right.data() + i,
                         (int) n, p, transport, nullptr, nullptr);
        // Advances two quarter notes per second (120 bpm), after the call, so that each block sees
        // the position of its first sample.
        transport.ppq += (double) n / kRate * 2.0;
    }
    return out;
}

// The length of a is used for both, so b must be at least as long; here both come from the same
// voice.
float largestDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    float largest = 0.0f;
    for (size_t i = 0; i < a.size(); ++i)
        largest = std::max (largest, std::abs (a[i] - b[i]));
    return largest;
}

float peakOf (const std::vector<float>& x)
{
    float peak = 0.0f;
    for (float v : x)
        peak = std::max (peak, std::abs (v));
    return peak;
}

TEST (BandLoop, EveryBuildMatchesTheBandByBandLoopInEveryEraAndWithEveryCarrier)
{
    std::vector<const VectorKernels*> builds{&baselineVectorKernels()};
    if (avx2VectorKernels() != nullptr)
        builds.push_back (avx2VectorKernels());

    // Every era with a mono and a stereo carrier, and every carrier in "Clean Digital".
    std::vector<std::pair<int, int>> styles;
    for (int eraChoice = 0; eraChoice <= era::space; ++eraChoice)
        for (int carrierChoice : {carrier::pad, carrier::harmony})
            styles.emplace_back (eraChoice, carrierChoice);
    for (int carrierChoice = 0; carrierChoice <= carrier::midiKeys; ++carrierChoice)
        styles.emplace_back (era::cleanDigital, carrierChoice);

    const auto voice = test::concat (
        {test::vowel (kRate, 196.0, 0.1), test::whiteNoise (kRate, 0.03, 0.1f), test::vowel (kRate, 262.0, 0.08)});
    for (const auto& [eraChoice, carrierChoice] : styles)
    {
        const auto reference = runEngine (kScalar, eraChoice, carrierChoice, voice);
        const auto scale = std::max (peakOf (reference.left), peakOf (reference.right));
        for (const auto* build : builds)
        {
            const auto out = runEngine (*build, eraChoice, carrierChoice, voice);
            // Only the order of the sum over the bands differs: float rounding, which "Lo-fi Radio"'s
            // quantiser may turn into one of its steps.
            const auto step = eraChoice == era::lofiRadio ? std::exp2 (-(12.0f - 7.0f * kDrive / 100.0f)) : 0.0f;
            // Relative to the louder channel's peak, with a lower bound so that a near-silent
            // style still allows 2e-9. In "Lo-fi Radio" one step of 2^-10.6, about 0.00064, is
            // added and dominates.
            const auto tolerance = 2e-6f * std::max (scale, 1e-3f) + step;
            EXPECT_LE (largestDifference (out.left, reference.left), tolerance)
                << build->name << " era " << eraChoice << " carrier " << carrierChoice;
            EXPECT_LE (largestDifference (out.right, reference.right), tolerance)
                << build->name << " era " << eraChoice << " carrier " << carrierChoice;
        }
    }
}

TEST (BandLoop, TheBandsBeyondThePlanStayInert)
{
    // A plan of 64 bands replaced by one of 9: the loop runs 16 bands, the last seven of them inert.
    auto engine = std::make_unique<OstrelEngine>();
    engine->prepare (kRate);
    EngineParams p;
    p.bandMode = bandMode::classicEven;
    p.bands = 64;
    const auto voice = test::vowel (kRate, 220.0, 0.2);
    std::vector<float> outL (256), outR (256);
    // Captures p by reference, so the band count changed between the two calls takes effect. Only
    // whole blocks run: 37 of them from 9600 samples.
    const auto run = [&]
    {
        for (size_t i = 0; i + 256 <= voice.size(); i += 256)
            engine->process (voice.data() + i, nullptr, nullptr, nullptr, outL.data(), outR.data(), 256, p, {}, nullptr,
                             nullptr);
    };
    run();
    // The engine is not prepared again, so the state the first run left in bands 9 to 15 has to be
    // cleared by the change of plan itself.
    p.bands = 9;
    run();
    ASSERT_EQ (engine->bandsInUse, 9);
    for (int b = 9; b < 16; ++b)
    {
        EXPECT_EQ (engine->bands.env[b], 0.0f) << b;
        EXPECT_EQ (engine->bands.trackerL[b], 0.0f) << b;
        EXPECT_EQ (engine->bands.gainL[b] + engine->bands.gainR[b], 0.0f) << b;
        EXPECT_EQ (engine->bands.synthL[1].s1[b], 0.0f) << b;
    }
}
} // namespace
