// Sound classes of synthetic vowels, hums, noise bursts and onsets, and the lane triggers.
#include "tests/support/EngineHarness.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostrel::test;
using ostrel::classNasal;
using ostrel::classPlosive;
using ostrel::classSibilant;
using ostrel::classVowel;

constexpr double kRate = 48000.0;

TEST (SoundClasses, SteadySignalsSettleOnTheirClass)
{
    const struct
    {
        const char* name;
        std::vector<float> signal;
        int lane;
    } cases[]{
        {"pulse-train vowel", vowel (kRate, 220.0, 0.4), classVowel},
        // A pure low tone: nearly all energy below 500 Hz, nothing above 4 kHz.
        {"hummed sine", sine (kRate, 180.0, 0.4, 0.05f), classNasal},
        {"white noise", whiteNoise (kRate, 0.4, 0.3f), classSibilant},
    };
    for (const auto& c : cases)
    {
        EngineHarness h (kRate);
        // A loud vowel first sets the running maximum, as a singer's phrase would.
        h.run (vowel (kRate, 220.0, 0.3, 0.3f));
        h.run (c.signal);
        EXPECT_GT (h.classProb (c.lane), 0.9f) << c.name;
        float sum = 0.0f;
        for (int lane = 0; lane < 4; ++lane)
            sum += h.classProb (lane);
        EXPECT_NEAR (sum, 1.0f, 1e-4f) << c.name;
    }
}

TEST (SoundClasses, OnsetMakesAPlosiveAndFiresItsLaneOnce)
{
    EngineHarness h (kRate);
    h.run (silence (kRate, 0.1));
    int onsets = 0;
    float peakPlosive = 0.0f;
    // Two attacks 40 ms apart: the second falls inside the 60 ms guard.
    const auto burst = concat ({whiteNoise (kRate, 0.02, 0.3f), silence (kRate, 0.02), whiteNoise (kRate, 0.1, 0.3f)});
    h.run (burst, {},
           [&]
           {
               onsets += h.analysis.classes.fired[classPlosive] ? 1 : 0;
               peakPlosive = std::max (peakPlosive, h.classProb (classPlosive));
           });
    EXPECT_EQ (onsets, 1);
    EXPECT_GT (peakPlosive, 0.5f);
    // The plosive envelope decays with 40 ms: a long steady sound is no longer a plosive.
    h.run (whiteNoise (kRate, 0.3, 0.3f, 7));
    EXPECT_LT (h.classProb (classPlosive), 0.01f);
}

TEST (SoundClasses, SilenceKeepsTheLastProbabilities)
{
    EngineHarness h (kRate);
    h.run (whiteNoise (kRate, 60 * 256 / kRate, 0.3f)); // ends on a block boundary
    const auto published = [&h] {
        return std::array{h.classProb (0), h.classProb (1), h.classProb (2), h.classProb (3)};
    };
    const auto before = published();
    h.run (silence (kRate, 0.3));
    EXPECT_EQ (published(), before);
}

TEST (SoundClasses, HeldVowelFiresItsLaneOnlyAfterFallingBack)
{
    EngineHarness h (kRate);
    // Start from a sibilant so that the vowel has to rise through the trigger level.
    h.run (whiteNoise (kRate, 0.2, 0.3f));
    int vowelFires = 0;
    const auto count = [&] { vowelFires += h.analysis.classes.fired[classVowel] ? 1 : 0; };
    h.run (vowel (kRate, 220.0, 0.5), {}, count);
    EXPECT_EQ (vowelFires, 1);
    h.run (whiteNoise (kRate, 0.2, 0.3f, 3), {}, count);
    h.run (vowel (kRate, 220.0, 0.3), {}, count);
    EXPECT_EQ (vowelFires, 2);
}

TEST (SoundClasses, NormalisationAndPlosiveOverride)
{
    ostrel::SoundClassDetector detector;
    detector.prepare (kRate);
    const std::array<float, 4> sens{60.0f, 60.0f, 60.0f, 60.0f};

    // Unpitched, very sibilant, loud after silence: an onset with a full plosive envelope.
    ostrel::BlockFeatures f;
    f.rms = 0.2f;
    f.rmsMax = 0.2f;
    f.highRatio = 0.6f;
    f.silent = false;
    detector.runBlock (f, sens);
    ASSERT_TRUE (detector.onset);
    const auto& raw = detector.raw();
    // k2 = 1.1 gives an envelope of 0.88, decayed once by one block of 40 ms.
    const float p = 0.88f * std::exp (-(256.0f / 48000.0f) / 0.04f);
    EXPECT_NEAR (raw.plosive, p, 1e-5f);
    EXPECT_NEAR (raw.sibilant, 1.0f - p, 1e-5f);
    EXPECT_FLOAT_EQ (raw.sibilanceScore, 1.0f);
    EXPECT_FLOAT_EQ (raw.vowel, 0.0f);
    EXPECT_NEAR (raw.divisor, 1.0f, 1e-5f);

    // Sensitivity 0 on the vowel lane: a pitched block scores nothing and falls back to vowel.
    ostrel::SoundClassDetector quiet;
    quiet.prepare (kRate);
    f.pitched = true;
    f.highRatio = 0.1f;
    f.lowRatio = 0.2f;
    f.rms = 0.003f; // below the onset level
    quiet.runBlock (f, std::array<float, 4>{-50.0f, 60.0f, 60.0f, 60.0f});
    EXPECT_FALSE (quiet.onset);
    EXPECT_FLOAT_EQ (quiet.raw().vowel, 1.0f);
    EXPECT_FLOAT_EQ (quiet.raw().divisor, 1.0f);
}

TEST (SoundClasses, LaneWeightsFollowWithTwelveMilliseconds)
{
    ostrel::SoundClassDetector detector;
    detector.prepare (kRate);
    detector.smoothed = {0.0f, 1.0f, 0.0f, 0.0f};
    for (int i = 0; i < (int) (0.012 * kRate); ++i)
        detector.followLanes();
    EXPECT_NEAR (detector.laneGate[classSibilant], 1.0f - std::exp (-1.0f), 1e-3f);
    EXPECT_NEAR (detector.laneGate[classVowel], std::exp (-1.0f), 1e-3f);
}
} // namespace
