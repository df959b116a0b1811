// The vocoder's carriers inside the engine: muted lanes, lane-sample playback and its triggers, and the
// MIDI key slots' envelopes.
#include "dsp/vocoder/EngineChoices.h"
#include "dsp/vocoder/OstrelEngine.h"
#include "tests/support/ControlRun.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace ostrel;

// Checks the carrier sources at three depths: the lane-sample slots alone, a lane sample played by
// a whole engine, and engine output compared between carrier settings. The slots are driven call
// by call with a ramp, so their position can be read from the output. The engine tests reach into
// its internal state, setting MIDI key slots by hand and reading their levels after a known number
// of samples.
constexpr double kRate = 48000.0;

// Each sample's value is its own index, so an interpolated output equals the source position it
// was read from.
std::vector<float> ramp (size_t n)
{
    std::vector<float> x (n);
    for (size_t i = 0; i < n; ++i)
        x[i] = (float) i;
    return x;
}

TEST (LaneSamplePlayback, PlaysOncePerTriggerAtTheSampleRateRatio)
{
    LaneSampleSlots slots;
    slots.setLaneSample (1, ramp (100), 44100.0);
    slots.swapPending();
    EXPECT_EQ (slots.play (1, kRate), 0.0f); // idle until triggered

    slots.trigger (1);
    // Also zero, but now because the ramp starts at 0: this call already counts as the first one
    // played.
    EXPECT_EQ (slots.play (1, kRate), 0.0f);
    // The step per output sample is 44100 / 48000 = 0.91875.
    EXPECT_FLOAT_EQ (slots.play (1, kRate), 0.91875f); // interpolated between source samples 0 and 1
    EXPECT_FLOAT_EQ (slots.play (1, kRate), 2.0f * 0.91875f);

    float last = 0.0f;
    // Starts at 3 for the calls already made since the trigger; the bound of 1000 ends the loop if
    // the sample never stops.
    int sounding = 3;
    while (std::abs (slots.play (1, kRate)) > 0.0f && sounding < 1000)
        ++sounding;
    // Call 107, counted from 0, reads position 98.3; call 108 would read 99.2, past the last index
    // of 99. That makes 108 calls.
    EXPECT_EQ (sounding, 108); // 99 source samples / 0.91875, then silence
    for (int i = 0; i < 10; ++i)
        last = std::max (last, std::abs (slots.play (1, kRate)));
    EXPECT_EQ (last, 0.0f);

    slots.trigger (1); // again from the start
    slots.play (1, kRate);
    EXPECT_FLOAT_EQ (slots.play (1, kRate), 0.91875f);

    slots.trigger (0); // a lane without a sample stays silent
    EXPECT_EQ (slots.play (0, kRate), 0.0f);
}

TEST (LaneSamplePlayback, AnOnsetRestartsThePlosiveLanesSample)
{
    test::EngineHarness h (kRate);
    h.params.carrier[classPlosive] = carrier::laneSample;
    h.e.setLaneSample (classPlosive, std::vector<float> (4800, 0.5f), kRate);
    // A reference, so each check below sees the engine's current position.
    auto& position = h.e.laneSamples.position[classPlosive];

    h.run (test::silence (kRate, 0.2));
    EXPECT_EQ (position, LaneSampleSlots::idlePosition);

    h.run (test::whiteNoise (kRate, 0.02, 0.3f));
    EXPECT_GT (position, 0.0);
    // The burst lasts 960 samples and the sample plays at its own rate, so a position below 960
    // means it started with this burst.
    EXPECT_LT (position, 0.02 * kRate);

    h.run (test::silence (kRate, 0.5)); // played out once, then it rests at its end
    // The sample has 4800 values, so its last index is 4799. The silence lasts 24000 samples, long
    // enough to get there.
    EXPECT_GE (position, 4799.0);
    EXPECT_LT (position, 4800.0);
}

// The engine's output for a vowel with the given lane carriers and levels.
std::vector<float> vocoded (const int (&carriers)[4], const float (&levels)[4])
{
    // A new engine for each call, so no filter or noise state carries over and two outputs can be
    // compared exactly.
    auto engine = std::make_unique<OstrelEngine>();
    engine->prepare (kRate);
    EngineParams p;
    p.era = era::cleanDigital;
    for (int lane = 0; lane < 4; ++lane)
    {
        p.carrier[lane] = carriers[lane];
        p.level[lane] = levels[lane];
    }
    const auto voice = test::concat ({ test::vowel (kRate, 220.0, 0.3), test::whiteNoise (kRate, 0.2, 0.2f) });
    std::vector<float> outL (voice.size()), outR (voice.size());
    const Transport transport;
    for (size_t i = 0; i < voice.size(); i += 256)
        engine->process (voice.data() + i, nullptr, nullptr, nullptr, outL.data() + i, outR.data() + i,
                         (int) std::min<size_t> (256, voice.size() - i), p, transport, nullptr, nullptr);
    return outL;
}

TEST (VocoderCarriers, AMutedLaneAddsNothingToTheCarrierOrTheGateSum)
{
    // The muted lanes keep levels above zero on purpose: they have to count as nothing in spite of
    // them, just like the lanes at level 0 in the other run.
    const auto muted = vocoded ({ carrier::pad, carrier::muted, carrier::muted, carrier::muted }, { 80, 70, 60, 50 });
    const auto silentLevels = vocoded ({ carrier::pad, carrier::pad, carrier::pad, carrier::pad }, { 80, 0, 0, 0 });
    EXPECT_EQ (muted, silentLevels);

    const auto allMuted =
        vocoded ({ carrier::muted, carrier::muted, carrier::muted, carrier::muted }, { 80, 70, 60, 50 });
    const auto noLevels = vocoded ({ carrier::noise, carrier::pad, carrier::pad, carrier::pad }, { 0, 0, 0, 0 });
    EXPECT_EQ (allMuted, noLevels); // only the sibilance pass-through is left
}

TEST (VocoderCarriers, MidiKeySlotsFollowTheirKeysOnlyWhileNeeded)
{
    struct Case
    {
        int carrier0;
        bool freeze, padMode, advances;
    } cases[] {
        { carrier::midiKeys, false, false, true },
        { carrier::pad, true, true, true }, // played frozen from MIDI
        { carrier::pad, true, false, false },
        { carrier::pad, false, true, false },
    };
    for (const auto& c : cases)
    {
        test::ControlRun run;
        run.params.carrier[0] = c.carrier0;
        run.params.freeze = c.freeze;
        run.params.padMode = c.padMode;
        auto& e = *run.engine;
        const auto increment = noteIncrement (60, kRate);
        e.midiKeys[2] = { 60, 0.8f, 0.0f, true, 0.0, increment, 0.5, increment };
        e.midiKeys[5] = { 64, 0.5f, 0.0f, false, 0.0, increment, 0.0, increment };

        // 240 samples equal one attack time constant, so a key that advances reaches 0.8 * (1 -
        // 1/e), about 0.506; one that does not stays at 0.
        for (int s = 0; s < 240; ++s) // 5 ms
            run.call();
        const float attack = c.advances ? 0.8f * (1.0f - std::exp (-1.0f)) : 0.0f;
        EXPECT_NEAR (e.midiKeys[2].level, attack, 2e-3f) << c.carrier0 << c.freeze << c.padMode;
        EXPECT_EQ (e.published.midiHeld.load(), c.advances ? 1 : 0);

        e.midiKeys[2].held = false;
        // One release time constant: 0.506 falls to about 0.186.
        for (int s = 0; s < 16800; ++s) // 350 ms
            run.call();
        EXPECT_NEAR (e.midiKeys[2].level, attack * std::exp (-1.0f), 2e-3f);
        // This slot has a velocity but was never held, so it stays at zero in every case.
        EXPECT_EQ (e.midiKeys[5].level, 0.0f);
    }
}

} // namespace
