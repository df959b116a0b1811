// The bands' control gains per control tick: sequencer steps, scramble and its consonant guard, the
// consonant echo ring, freeze and sequencer gating.
#include "dsp/vocoder/BandGains.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace ostrel;

constexpr double kRate = 48000.0;

// A few bands with envelope rings of the engine's length and the grid's initial values.
struct GainRig
{
    explicit GainRig (int count) : n (count)
    {
        bands.prepareRings (BandGains::envelopeRingLength (kRate));
        for (int b = 0; b < kMaxBands; ++b)
            bands.clearRunningState (b);
        params.smear = 0.0f;
        params.morph = 0.0f;
        params.hold = 0.0f;
        params.era = 0;
        in.sampleRate = kRate;
    }

    void setEnvelopes (float (*envelope) (int band))
    {
        for (int b = 0; b < n; ++b)
            bands.env[b] = envelope (b);
    }

    void tick() { gains.tick (bands, n, params, grid, in); }
    float gain (int b) const { return bands.controlGain[b]; }

    int n;
    BandBank bands;
    EngineGrid grid;
    EngineParams params;
    BandGainInputs in;
    BandGains gains;
};

float rising (int b)
{
    return 0.01f * (float) (b + 1);
}

TEST (BandGains, SequencerStepsFollowTheBeat)
{
    struct Case
    {
        int rate, steps;
        float swing;
        double beat;
        int step;
    } cases[] {
        { 1, 4, 0.0f, 0.0, 0 },    { 1, 4, 0.0f, 0.25, 1 }, { 1, 4, 0.0f, 0.5, 2 }, { 1, 4, 0.0f, 0.75, 3 },
        { 1, 4, 0.0f, 1.0, 0 },    { 1, 4, 0.0f, 7.3, 1 }, // "1/16" over 4 steps repeats every beat
        { 1, 2, 0.0f, 1.25, 1 },   // 2 steps count as 4
        { 0, 16, 0.0f, 0.5, 1 },   // "1/8"
        { 7, 32, 0.0f, 1.0, 3 },   // rate 7 counts as "1/8T"
        { 1, 16, 100.0f, 0.3, 0 }, // full swing delays the odd step to half a step later
        { 1, 16, 100.0f, 0.38, 1 },
        { 1, 16, 0.0f, -0.25, 15 }, // before the start the steps count back from the end
    };
    for (const auto& c : cases)
    {
        EngineParams p;
        p.seqRate = c.rate;
        p.seqSteps = c.steps;
        p.swing = c.swing;
        EXPECT_EQ (sequencerStep (p, c.beat), c.step) << c.rate << " " << c.steps << " " << c.beat;
    }
}

TEST (BandGains, ScrambleIdentityAndMirror)
{
    GainRig identity (16);
    for (size_t i = 0; i < 16; ++i)
        identity.grid.map[i].store ((int) i);
    identity.params.morph = 100.0f;
    identity.params.guard = 0.0f;
    identity.setEnvelopes (rising);
    identity.tick();
    for (int b = 0; b < 16; ++b)
        EXPECT_FLOAT_EQ (identity.gain (b), rising (b));

    // The initial map mirrors top to bottom, blended by `morph`.
    GainRig mirror (16);
    mirror.params.morph = 50.0f;
    mirror.params.guard = 0.0f;
    mirror.setEnvelopes (rising);
    mirror.tick();
    for (int b = 0; b < 16; ++b)
        EXPECT_FLOAT_EQ (mirror.gain (b), 0.5f * rising (b) + 0.5f * rising (15 - b)) << b;
}

TEST (BandGains, ConsonantGuardKeepsTheTopBandsUnscrambled)
{
    GainRig rig (20);
    rig.params.morph = 100.0f;
    rig.params.guard = 100.0f; // 0.4 x 20 = 8 bands
    rig.setEnvelopes (rising);
    rig.tick();
    for (int b = 12; b < 20; ++b)
        EXPECT_FLOAT_EQ (rig.gain (b), rising (b)) << b;
    EXPECT_NE (rig.gain (11), rising (11));
    EXPECT_NE (rig.gain (0), rising (0));
}

TEST (BandGains, ConsonantEchoDelayInTicksIsClampedToTheRing)
{
    struct Case
    {
        int echoTime;
        double bpm;
        float smear; // grid value everywhere
        int ticks;   // expected delay
    } cases[] {
        { 3, 120.0, 0.5f, 750 },          // 1 beat = 750 ticks, (0.1 + 0.9) of it
        { 0, 120.0, 0.0f, 9 },            // 1/8 beat = 93.75 ticks, 0.1 of it truncated
        { 6, 30.0, 1.0f, 18004 - 2 },     // 8 beats at 30 bpm would need 45600 ticks
    };
    for (const auto& c : cases)
    {
        GainRig rig (8);
        rig.params.smear = 100.0f;
        rig.params.echoTime = c.echoTime;
        rig.params.feedback = 0.0f;
        rig.in.tempo = c.bpm;
        for (auto& amount : rig.grid.smear)
            amount.store (c.smear);

        rig.bands.env[0] = 1.0f; // one tick of envelope, then silence
        rig.tick();
        rig.bands.env[0] = 0.0f;
        int echoedAt = -1;
        for (int t = 1; t <= 18004 && echoedAt < 0; ++t)
        {
            rig.tick();
            if (rig.gain (0) > 0.0f)
                echoedAt = t;
        }
        EXPECT_EQ (echoedAt, c.ticks) << c.echoTime << " " << c.bpm;
        EXPECT_FLOAT_EQ (rig.gain (0), 1.5f * 0.35f); // smear 100 % of the echo, input gain 0.35 without consonants
    }
}

TEST (BandGains, FreezeKeepsTheCapturedEnvelopesWhileTheSequencerGates)
{
    GainRig rig (12);
    rig.setEnvelopes (rising);
    rig.tick();
    rig.params.freeze = true;
    rig.tick(); // captures on the rising edge
    for (int b = 0; b < 12; ++b)
        EXPECT_FLOAT_EQ (rig.gain (b), rising (b));

    for (int b = 0; b < 12; ++b)
        rig.bands.env[b] = 0.5f; // singing on
    rig.params.seqOn = true;
    rig.params.seqDepth = 100.0f;
    rig.params.glide = 0.0f;
    rig.grid.seq[0].store (0u); // the top row's steps are off
    for (int t = 0; t < 50; ++t)
        rig.tick();
    EXPECT_NEAR (rig.gain (11), 0.0f, 1e-6f); // the top band is gated away
    for (int b = 0; b < 11; ++b)
        EXPECT_FLOAT_EQ (rig.gain (b), rising (b)) << b;

    rig.params.freeze = false; // back to the live envelopes on the next tick
    rig.tick();
    EXPECT_FLOAT_EQ (rig.gain (0), 0.5f);
}

// A reset clears what freeze captured. A freeze held across it (or on from the start) lets the bands
// follow the live envelopes until the voice has sounded for a while, then captures them.
TEST (BandGains, AFreezeOnAcrossAResetCapturesTheLiveBandsAgain)
{
    const auto half = [] (int) { return 0.5f; };
    const auto silent = [] (int) { return 0.0f; };
    for (const bool capturedBefore : { true, false })
    {
        GainRig rig (8);
        rig.params.freeze = true;
        if (capturedBefore)
        {
            rig.setEnvelopes (rising);
            rig.params.freeze = false;
            rig.tick();
            rig.params.freeze = true;
            rig.tick();
            ASSERT_FLOAT_EQ (rig.gain (7), rising (7));
            for (int b = 0; b < 8; ++b) // the engine's reset
                rig.bands.clearRunningState (b);
            rig.gains.reset();
        }

        rig.setEnvelopes (silent);
        for (int t = 0; t < 10; ++t)
            rig.tick();
        rig.setEnvelopes (half); // the voice comes back: followed live, then frozen
        for (int t = 0; t < BandGains::recaptureTicks (kRate); ++t)
        {
            rig.tick();
            ASSERT_FLOAT_EQ (rig.gain (3), 0.5f) << capturedBefore << " tick " << t;
        }
        rig.setEnvelopes (rising);
        rig.tick();
        EXPECT_FLOAT_EQ (rig.gain (3), 0.5f) << capturedBefore;
        EXPECT_FLOAT_EQ (rig.gain (7), 0.5f) << capturedBefore;
    }
}

TEST (BandGains, VowelHoldAndNonFiniteEnvelopes)
{
    GainRig rig (8);
    rig.setEnvelopes (rising);
    rig.bands.env[3] = std::numeric_limits<float>::quiet_NaN();
    rig.tick();
    EXPECT_EQ (rig.gain (3), 0.0f);

    rig.params.hold = 100.0f;
    rig.in.vowelGate = 1.0f;
    rig.setEnvelopes (rising);
    rig.tick();
    rig.setEnvelopes ([] (int) { return 0.0f; });
    rig.tick();
    EXPECT_NEAR (rig.gain (7), rising (7), 1e-4f); // held through the gap: decays over seconds
}

} // namespace
