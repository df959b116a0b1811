// The vocoder's band plan: centre frequencies per mode and era, the band designs, and the engine
// rebuilding the plan exactly when one of its inputs changes.
#include "dsp/vocoder/BandPlan.h"
#include "dsp/vocoder/EngineChoices.h"
#include "dsp/vocoder/OstrelEngine.h"
#include "tests/support/ControlRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace
{
using namespace ostrel;

constexpr double kRate = 48000.0;
constexpr int major = 1, pentatonic = 3;

float noteHz (int m)
{
    return (float) (440.0 * std::exp2 ((m - 69) / 12.0));
}

std::vector<float> notesHz (std::initializer_list<int> notes)
{
    std::vector<float> f;
    for (const int m : notes)
        f.push_back (noteHz (m));
    return f;
}

std::vector<float> evenHz (int n, double lo, double top)
{
    std::vector<float> f;
    for (int k = 0; k < n; ++k)
        f.push_back ((float) (lo * std::pow (top / lo, (double) k / (n - 1))));
    return f;
}

std::vector<float> frequencies (const BandFrequencies& plan)
{
    return {plan.freq.begin(), plan.freq.begin() + plan.count};
}

EngineParams planParams (int mode, int bands, float range, int eraChoice = era::cleanDigital)
{
    EngineParams p;
    p.bandMode = mode;
    p.bands = bands;
    p.range = range;
    p.era = eraChoice;
    return p;
}

TEST (BandPlan, CentreFrequenciesPerModeAndEra)
{
    auto hybrid = notesHz ({40, 43, 47, 48, 52, 55, 59, 60, 64, 67, 71, 72, 76, 79, 83, 84, 88, 91, 95, 96, 100});
    for (const double f : {3000.0, 3000.0 * 1.22, 3000.0 * 1.22 * 1.22})
        hybrid.push_back ((float) f);

    const struct
    {
        const char* name;
        EngineParams p;
        int root, scale;
        double rate;
        std::vector<float> freq;
    } cases[]{
        // 21 key notes of C major lie in 70..560 Hz; the 8 kept are the roots, fifths and then the
        // lowest thirds, in rising order.
        {"key-locked", planParams (bandMode::keyLocked, 8, 3.0f), 0, major, kRate,
         notesHz ({40, 43, 48, 52, 55, 60, 67, 72})},
        // Fewer candidates than bands: all of them (G major, 70..140 Hz).
        {"key-locked, all fit", planParams (bandMode::keyLocked, 16, 1.0f), 7, major, kRate,
         notesHz ({38, 40, 42, 43, 45, 47, 48})},
        // Three or fewer candidates: even.
        {"key-locked, too few", planParams (bandMode::keyLocked, 8, 0.2f), 9, pentatonic, kRate,
         evenHz (8, 70.0, 70.0 * std::exp2 (0.2))},
        {"classic even", planParams (bandMode::classicEven, 24, 6.0f), 0, major, kRate, evenHz (24, 70.0, 4480.0)},
        {"classic even, rate-limited top", planParams (bandMode::classicEven, 10, 8.0f), 0, major, 8000.0,
         evenHz (10, 70.0, 3360.0)},
        {"hybrid", planParams (bandMode::hybrid, 24, 6.0f), 0, major, kRate, hybrid},
        {"lo-fi radio", planParams (bandMode::classicEven, 8, 6.0f, era::lofiRadio), 0, major, kRate,
         evenHz (8, 280.0, 3600.0)},
        {"retro 78: even, 14 bands, range ignored", planParams (bandMode::keyLocked, 24, 3.0f, era::retro78), 0, major,
         kRate, evenHz (14, 100.0, 7000.0)},
        {"retro 78 with fewer bands", planParams (bandMode::hybrid, 10, 8.0f, era::retro78), 0, major, kRate,
         evenHz (10, 100.0, 7000.0)},
    };

    for (const auto& c : cases)
    {
        const auto plan = planBandFrequencies (c.p, c.root, c.scale, c.rate);
        const auto got = frequencies (plan);
        ASSERT_EQ (got.size(), c.freq.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_FLOAT_EQ (got[i], c.freq[i]) << c.name << " band " << i;
    }
}

TEST (BandPlan, NeverMoreThan64Bands)
{
    // 64 bands asked for in a chromatic hybrid plan over the whole range: 64 key notes and 9 even bands
    // above them compete; every even band is kept.
    const auto plan = planBandFrequencies (planParams (bandMode::hybrid, 64, 8.0f), 0, 5, kRate);
    EXPECT_EQ (plan.count, 64);
    EXPECT_FLOAT_EQ (plan.freq[55], (float) 3000.0);
    EXPECT_FLOAT_EQ (plan.freq[63], (float) (3000.0 * std::pow (1.22, 8)));
    for (int i = 1; i < plan.count; ++i)
        EXPECT_GT (plan.freq[(size_t) i], plan.freq[(size_t) i - 1]);
}

TEST (BandPlan, BandDesigns)
{
    auto bands = std::make_unique<BandBank>();
    auto& b = *bands;
    BandFrequencies plan;
    plan.count = 3;
    plan.freq = {100.0f, 200.0f, 800.0f};

    EngineParams p;
    p.res = 50.0f;
    p.width = 40.0f;
    p.formant = 12.0f;
    p.era = era::hdSpectral;
    b.synthL[0].s1[1] = 0.25f;
    b.analysis[0].s1[1] = 0.5f;
    b.analysis[1].s1[1] = 0.5f;
    b.env[2] = 1.0f;
    b.seqGate[2] = 0.0f;
    designBands (b, 2, plan, p, kRate);

    // Q from the neighbours' spacing, the resonance and the era.
    const auto qOf = [&] (double ratio)
    {
        const auto octaves = std::max (std::log2 (ratio), 0.02);
        const auto q0 = 1.0 / (2.0 * std::sinh (octaves * std::numbers::ln2 / 2.0));
        return std::clamp (std::pow (4.4, 0.5) * 0.62 * 1.5 * q0, 0.5, 120.0);
    };
    EXPECT_FLOAT_EQ (b.q[0], (float) qOf (2.0));
    EXPECT_FLOAT_EQ (b.q[1], (float) qOf (std::sqrt (8.0)));
    EXPECT_FLOAT_EQ (b.q[2], (float) qOf (4.0));
    EXPECT_EQ (b.freq[2], 800.0f);

    // Analysis an octave down (formant +12), synthesis at the band.
    Biquad expected;
    expected.setBandPass (100.0, kRate, qOf (std::sqrt (8.0)));
    EXPECT_FLOAT_EQ (b.analysis[0].b0[1], expected.b0);
    EXPECT_FLOAT_EQ (b.analysis[0].a1[1], expected.a1);
    expected.setBandPass (200.0, kRate, qOf (std::sqrt (8.0)));
    EXPECT_FLOAT_EQ (b.synthR[1].b0[1], expected.b0);
    EXPECT_FLOAT_EQ (b.synthR[1].a2[1], expected.a2);

    // Kept band: states survive except the second analysis filter's; a new band starts from silence.
    EXPECT_EQ (b.synthL[0].s1[1], 0.25f);
    EXPECT_EQ (b.analysis[0].s1[1], 0.5f);
    EXPECT_EQ (b.analysis[1].s1[1], 0.0f);
    EXPECT_EQ (b.env[2], 0.0f);
    EXPECT_EQ (b.seqGate[2], 1.0f);

    // Pan alternates by the width; the drift rate depends on the index only.
    const auto angle = [] (double pan) { return (pan + 1.0) * std::numbers::pi / 4.0; };
    EXPECT_FLOAT_EQ (b.gainL[0], (float) std::cos (angle (-0.4)));
    EXPECT_FLOAT_EQ (b.gainR[1], (float) std::sin (angle (0.4)));
    EXPECT_FLOAT_EQ (b.driftIncrement[2],
                     (float) (2.0 * std::numbers::pi * 32.0 * (0.05 + 0.25 * ((2 * 7919) % 97) / 97.0) / kRate));

    // "Space" pans fully; a frequency beyond 0.45 x the rate is designed at 0.45 x the rate.
    p.era = era::space;
    p.formant = -12.0f;
    plan.freq[2] = 3000.0f;
    designBands (b, 3, plan, p, 8000.0);
    EXPECT_NEAR (b.gainL[0], 1.0f, 1e-6);
    EXPECT_NEAR (b.gainR[1], 1.0f, 1e-6);
    expected.setBandPass (3600.0, 8000.0, b.q[2]);
    EXPECT_FLOAT_EQ (b.analysis[0].b0[2], expected.b0);
}

// The engine in C major; the plan is settled at the top of each call.
struct PlanRun : test::ControlRun
{
    PlanRun()
    {
        params.root = 0;
        params.scale = major;
    }

    // Marks the plan: only a rebuild designs the analysis filters.
    void mark() { engine->bands.analysis[0].b0[0] = 123.0f; }
    bool rebuilt() const { return engine->bands.analysis[0].b0[0] < 100.0f; }
};

TEST (BandPlan, EnginePublishesThePlan)
{
    PlanRun run;
    run.params.bands = 8;
    run.params.range = 3.0f;
    run.call();
    const auto expected = notesHz ({40, 43, 48, 52, 55, 60, 67, 72});
    EXPECT_EQ (run.engine->published.bandCount.load(), 8);
    EXPECT_EQ (run.engine->bandsInUse, 8);
    for (size_t i = 0; i < 8; ++i)
    {
        EXPECT_FLOAT_EQ (run.engine->published.bandFreq[i].load(), expected[i]);
        EXPECT_FLOAT_EQ (run.engine->bands.freq[i], expected[i]);
    }

    // Envelope coefficients follow the band frequency and the release.
    run.params.release = 100.0f;
    run.call();
    const auto& band = run.engine->bands;
    const auto f = (double) expected[0];
    EXPECT_FLOAT_EQ (band.attack[0], (float) (1.0 - std::exp (-1.0 / (std::max (1.5 / f, 0.001) * kRate))));
    EXPECT_FLOAT_EQ (band.release[0], (float) (1.0 - std::exp (-1.0 / (0.05 * kRate))));
    EXPECT_FLOAT_EQ (band.rmsCoef[0], (float) (1.0 - std::exp (-1.0 / (std::max (0.8 / f, 0.0015) * kRate))));
    run.params.era = era::talkbox; // release capped at 35 ms, but never under three periods
    run.call();
    EXPECT_FLOAT_EQ (band.release[0], (float) (1.0 - std::exp (-1.0 / (std::max (3.0 / f, 0.0175) * kRate))));
}

TEST (BandPlan, RebuildsExactlyWhenAnInputChanges)
{
    const struct
    {
        const char* name;
        void (*change) (EngineParams&);
        bool rebuilds;
    } cases[]{
        {"nothing", [] (EngineParams&) {}, false},
        {"band mode", [] (EngineParams& p) { p.bandMode = bandMode::hybrid; }, true},
        {"root", [] (EngineParams& p) { p.root = 2; }, true},
        {"scale", [] (EngineParams& p) { p.scale = pentatonic; }, true},
        {"bands", [] (EngineParams& p) { p.bands = 25; }, true},
        {"bands beyond 64", [] (EngineParams& p) { p.bands = 70; }, true},
        {"range by 0.1", [] (EngineParams& p) { p.range += 0.1f; }, true},
        {"range by 0.02", [] (EngineParams& p) { p.range += 0.02f; }, false},
        {"resonance by 1", [] (EngineParams& p) { p.res += 1.0f; }, true},
        {"resonance by 0.3", [] (EngineParams& p) { p.res += 0.3f; }, false},
        {"formant by 0.1", [] (EngineParams& p) { p.formant += 0.1f; }, true},
        {"era", [] (EngineParams& p) { p.era = era::talkbox; }, true},
        {"width by 1", [] (EngineParams& p) { p.width += 1.0f; }, true},
        {"release", [] (EngineParams& p) { p.release = 300.0f; }, false},
        {"detune", [] (EngineParams& p) { p.detune = 30.0f; }, false},
    };

    for (const auto& c : cases)
    {
        PlanRun run;
        run.params.bands = 24;
        run.params.range = 6.0f;
        run.params.res = 55.0f;
        run.params.width = 40.0f;
        run.call();
        run.mark();
        run.call();
        ASSERT_FALSE (run.rebuilt()) << c.name;
        c.change (run.params);
        run.call();
        EXPECT_EQ (run.rebuilt(), c.rebuilds) << c.name;
    }

    // Preparing again rebuilds.
    PlanRun run;
    run.call();
    run.engine->prepare (44100.0);
    run.mark();
    run.call();
    EXPECT_TRUE (run.rebuilt());
}

TEST (BandPlan, AutoKeyWithoutAKeyIsEvenUntilOneIsKnown)
{
    PlanRun run;
    run.params.keyAuto = true;
    run.params.bandMode = bandMode::keyLocked;
    run.params.bands = 8;
    run.params.range = 3.0f;
    run.params.width = 36.0f;
    run.engine->published.keyRoot = 0;
    run.engine->published.keyMinor = 0;
    run.call();
    const auto even = evenHz (8, 70.0, 560.0);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ (run.engine->published.bandFreq[i].load(), even[i]);

    // The key appears in the same call as the width moves by 64 %: still rebuilt, now on C major.
    run.engine->published.keyState = 1;
    run.params.width = 100.0f;
    run.call();
    const auto key = notesHz ({40, 43, 48, 52, 55, 60, 67, 72});
    for (size_t i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ (run.engine->published.bandFreq[i].load(), key[i]);
    EXPECT_NEAR (run.engine->bands.gainR[1], 1.0f, 1e-6);
}
} // namespace
