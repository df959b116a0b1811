// The tone stage: its cuts and bands at chosen frequencies, the drive and the level match.
#include "tests/support/SignalTools.h"
#include "tests/support/SpaceRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using ostrel::test::SpaceRig;

constexpr double kRate = 48000.0;

// Gain in dB of the tone stage for a steady sine at hz, measured over its last 100 ms.
double toneGainDb (const std::function<void (ostrel::FxParams&)>& set, double hz, float amplitude = 0.1f,
                   double seconds = 0.6)
{
    SpaceRig rig (kRate);
    rig.params.toneOn = true;
    rig.params.tnAuto = false;
    rig.params.tnLow = 20.0f;
    set (rig.params);
    const auto n = rig.samples (seconds), tail = rig.samples (0.1);
    const auto out = rig.run (ostrel::test::monoSignal (ostrel::test::sine (kRate, hz, seconds, amplitude)), {0});
    return ostrel::test::decibels (ostrel::test::stereoRms (out, n - tail, tail) / (amplitude / std::sqrt (2.0)));
}

TEST (SpaceTone, CutsAndBandsShapeTheResponse)
{
    using Set = std::function<void (ostrel::FxParams&)>;
    const struct
    {
        const char* name;
        Set set;
        double hz, expectedDb, toleranceDb;
        float amplitude = 0.1f;
    } cases[]{
        {"flat", [] (auto&) {}, 1000.0, 0.0, 0.05},
        // Two Butterworth high-pass sections: -6 dB at the corner, 24 dB per octave below it.
        {"low cut corner", [] (auto& p) { p.tnLow = 200.0f; }, 200.0, -6.0, 0.3},
        {"low cut two octaves below", [] (auto& p) { p.tnLow = 200.0f; }, 50.0, -48.0, 1.5},
        {"low cut passband", [] (auto& p) { p.tnLow = 200.0f; }, 2000.0, 0.0, 0.1},
        {"high cut corner", [] (auto& p) { p.tnHigh = 2000.0f; }, 2000.0, -3.0, 0.3},
        {"high cut two octaves above", [] (auto& p) { p.tnHigh = 2000.0f; }, 8000.0, -25.0, 1.5},
        {"high cut passband", [] (auto& p) { p.tnHigh = 2000.0f; }, 200.0, 0.0, 0.1},
        // Full resonance raises the edge to Q = 2.3 (+7.3 dB).
        {"resonant high cut", [] (auto& p) { p.tnHigh = 2000.0f, p.tnRes = 100.0f; }, 2000.0, 7.3, 0.4},
        {"body +12 dB", [] (auto& p) { p.tnBody = 12.0f; }, 250.0, 12.0, 0.2},
        {"body beyond its range", [] (auto& p) { p.tnBody = 40.0f; }, 250.0, 12.0, 0.2},
        {"presence -12 dB", [] (auto& p) { p.tnPres = -12.0f; }, 3500.0, -12.0, 0.2},
        {"air +12 dB, high above the shelf", [] (auto& p) { p.tnAir = 12.0f; }, 18000.0, 11.0, 1.0},
        {"air leaves the lows", [] (auto& p) { p.tnAir = 12.0f; }, 200.0, 0.0, 0.1},
        // Small signals pass the drive at unity gain.
        {"drive on a quiet voice", [] (auto& p) { p.tnDrive = 100.0f; }, 1000.0, 0.0, 0.3, 0.001f},
    };

    for (const auto& c : cases)
        EXPECT_NEAR (toneGainDb (c.set, c.hz, c.amplitude), c.expectedDb, c.toleranceDb) << c.name;
}

TEST (SpaceTone, NeutralSettingsPassTheSignal)
{
    SpaceRig rig (kRate);
    rig.params.toneOn = true;
    rig.params.tnLow = 20.0f;
    rig.params.tnHigh = 20000.0f;
    const auto n = rig.samples (0.5);
    const auto in = ostrel::test::monoSignal (ostrel::test::sine (kRate, 440.0, 0.5, 0.3f));
    const auto out = rig.run (in, {0});
    for (int i = rig.samples (0.05); i < n; ++i)
        ASSERT_NEAR (out.left[(size_t) i], in.left[(size_t) i], 2.0e-4f) << i;
    EXPECT_NEAR (rig.fx.stages().tone.matchGain(), 1.0f, 1.0e-3f);
}

TEST (SpaceTone, DriveAddsHarmonicsWithoutOffset)
{
    SpaceRig rig (kRate);
    rig.params.toneOn = true;
    rig.params.tnDrive = 100.0f;
    const auto n = rig.samples (1.0), window = rig.samples (0.5);
    const auto out = rig.run (ostrel::test::monoSignal (ostrel::test::sine (kRate, 200.0, 1.0, 0.5f)), {0});

    double mean = 0.0;
    for (int i = n - window; i < n; ++i)
        mean += out.left[(size_t) i];
    EXPECT_NEAR (mean / window, 0.0, 1.0e-3);

    // The biased curve makes even and odd harmonics.
    const auto* tail = out.left.data() + (n - window);
    const auto at = [&] (double hz) { return ostrel::test::peakFrequency (tail, window, kRate, hz - 5.0, hz + 5.0); };
    const auto level = [&] (double hz) { return ostrel::test::toneLevel (tail, window, hz, kRate); };
    EXPECT_NEAR (at (400.0), 400.0, 0.5);
    EXPECT_GT (level (400.0), 0.01 * level (200.0));
    EXPECT_GT (level (600.0), 0.05 * level (200.0));
}

double butterworthHighPassDb (double ratioToCorner)
{
    const auto r2 = ratioToCorner * ratioToCorner;
    return ostrel::test::decibels (r2 / std::sqrt (1.0 + r2 * r2));
}

TEST (SpaceTone, LevelMatchKeepsTheInputLevelWithinItsLimits)
{
    const struct
    {
        const char* name;
        bool automatic;
        float body, low;
        double hz, expectedDb, toleranceDb;
    } cases[]{
        {"boost matched", true, 6.0f, 20.0f, 250.0, 0.0, 0.3},
        {"boost kept without the match", false, 12.0f, 20.0f, 250.0, 12.0, 0.2},
        // 12 dB is more than the match takes back (0.35, -9.1 dB).
        {"large boost limited", true, 12.0f, 20.0f, 250.0, 12.0 - 9.12, 0.3},
        // Two Butterworth high-pass sections at 1 kHz take 32 dB off 400 Hz; the match gives back
        // no more than 2.8 (8.9 dB).
        {"deep cut limited", true, 0.0f, 1000.0f, 400.0, 2.0 * butterworthHighPassDb (0.4) + 8.94, 0.5},
    };
    for (const auto& c : cases)
    {
        const auto gain = toneGainDb (
            [&c] (ostrel::FxParams& p)
            {
                p.tnAuto = c.automatic;
                p.tnBody = c.body;
                p.tnLow = c.low;
            },
            c.hz, 0.1f, 4.0);
        EXPECT_NEAR (gain, c.expectedDb, c.toleranceDb) << c.name;
    }
}
} // namespace
