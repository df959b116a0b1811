// The vocal engine as a whole: published values through its lifecycle, the call's inputs and outputs,
// the beat clock, end-of-call repairs and meters.
#include "dsp/vocoder/OstrelEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using ostrel::EngineParams;
using ostrel::OstrelEngine;
using ostrel::Transport;

// NaN compares unequal to everything, itself included, so the tests below look for it with isnan
// or isfinite and never with EXPECT_EQ.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Runs the engine on a voice (and optionally a song) and keeps its stereo output.
struct EngineRun
{
    // The engine is held by reference and must outlive the run. The params and transport stay
    // between calls, so a test can change one field and call again with the rest as they were.
    explicit EngineRun (OstrelEngine& e) : engine (e) {}

    OstrelEngine& engine;
    EngineParams params {};
    Transport transport {};
    std::vector<float> outL, outR;

    // The length of voiceL sets the length of the call, so each other input that is not null must
    // hold at least as many samples. A null pointer means that the input is absent, which is not
    // the same as a silent one.
    void call (const std::vector<float>& voiceL, const float* voiceR = nullptr, const float* songL = nullptr,
               const float* songR = nullptr)
    {
        const auto n = voiceL.size();
        // Starting at 1 makes a sample that the engine leaves unwritten differ from silence.
        outL.assign (n, 1.0f);
        outR.assign (n, 1.0f);
        engine.process (voiceL.data(), voiceR, songL, songR, outL.data(), outR.data(), (int) n, params, transport,
                        nullptr, nullptr);
    }
};

std::vector<float> sine (size_t n, float amplitude, double hz = 220.0, double rate = 48000.0)
{
    std::vector<float> x (n);
    // The phase is worked out from the index in double precision, so no error builds up along the
    // buffer.
    for (size_t i = 0; i < n; ++i)
        x[i] = amplitude * (float) std::sin (2.0 * 3.14159265358979 * hz * (double) i / rate);
    return x;
}

// There is no prepare() here: these are the values a reader of the atomics sees before the engine
// has a rate, with 48000 Hz and its latency of 240 samples already in place.
TEST (EngineFrame, PublishedValuesOfAFreshEngine)
{
    const auto engine = std::make_unique<OstrelEngine>();
    const auto& e = *engine;

    for (auto& mask : e.grid.seq)
        EXPECT_EQ (mask.load(), 0xFFFFFFFFu);
    // The map starts reversed: entry 0 holds 15, entry 1 holds 14, and so on down.
    for (size_t i = 0; i < e.grid.map.size(); ++i)
        EXPECT_EQ (e.grid.map[i].load(), 15 - (int) i);
    for (auto& smear : e.grid.smear)
        EXPECT_FLOAT_EQ (smear.load(), 0.5f);
    const auto& shown = e.published;
    for (size_t b = 0; b < 64; ++b)
    {
        EXPECT_EQ (shown.bandLevel[b].load(), 0.0f);
        EXPECT_EQ (shown.bandFreq[b].load(), 0.0f);
        EXPECT_EQ (shown.specIn[b].load(), -100.0f);
        EXPECT_EQ (shown.specOut[b].load(), -100.0f);
    }
    EXPECT_EQ (shown.bandCount.load(), 0);
    EXPECT_EQ (shown.classProb[0].load(), 1.0f);
    EXPECT_EQ (shown.classProb[3].load(), 0.0f);

    // The table holds pointers because atomics cannot be copied; each value is loaded only in the
    // loop below. Roots and bars use -1 for none, since 0 is a valid pitch class.
    const std::pair<const std::atomic<int>*, int> ints[] {
        { &shown.chordRoot, -1 }, { &shown.chordType, 0 },  { &shown.keyRoot, 5 },    { &shown.keyMinor, 1 },
        { &shown.keyScale, 0 },   { &shown.keyState, 0 },   { &shown.harmSrc, 0 },    { &shown.provRoot, -1 },
        { &shown.provMinor, 1 },  { &shown.midiHeld, 0 },   { &shown.learnState, 0 }, { &shown.songBar, -1 },
        { &shown.learnResult.keyRoot, 0 }, { &shown.learnResult.keyMinor, 1 },
    };
    for (auto [value, expected] : ints)
        EXPECT_EQ (value->load(), expected);

    const std::pair<const std::atomic<float>*, float> floats[] {
        { &shown.clarity, -1.0f },  { &shown.inDb, -100.0f },   { &shown.outDb, -100.0f }, { &shown.heldPitchHz, 0.0f },
        { &shown.pitchConf, 0.0f }, { &shown.keyCand, 0.0f }, { &shown.learnResult.levelDb, -100.0f },
    };
    for (auto [value, expected] : floats)
        EXPECT_EQ (value->load(), expected);

    for (auto& note : shown.voiceNote)
        EXPECT_EQ (note.load(), -1);
    EXPECT_FALSE (shown.songPresent.load());
    EXPECT_FALSE (e.requests.keyRelearn.load() || e.requests.learnRequest.load() || e.requests.songRec.load());
    EXPECT_EQ (shown.songStats.frames[511].load(), 0.0f);
    for (auto& key : e.midiKeys)
        EXPECT_EQ (key.note, -1);
    EXPECT_EQ (e.getSampleRate(), 48000.0);
    EXPECT_EQ (e.latency(), 240);
}

TEST (EngineFrame, PrepareSizesForTheRate)
{
    // The latency is 5 ms: 44100 * 0.005 = 220.5, which becomes 221, so cutting off the fraction
    // would fail. The ring sizes fit 0.375 s and 0.04 s of samples plus 4: at 48000 Hz that is
    // 18000 + 4 and 1920 + 4.
    const struct
    {
        double rate;
        int latency;
        size_t envelopeRing, spaceRing;
    } cases[] { { 44100.0, 221, 16542, 1768 }, { 48000.0, 240, 18004, 1924 }, { 96000.0, 480, 36004, 3844 } };

    for (const auto& c : cases)
    {
        auto engine = std::make_unique<OstrelEngine>();
        engine->prepare (c.rate);
        EXPECT_EQ (engine->getSampleRate(), c.rate);
        EXPECT_EQ (engine->latency(), c.latency);
        // The delay the voice really gets must equal the latency reported; otherwise a host that
        // compensates for it would place the voice early or late.
        EXPECT_EQ (engine->voiceDelay.getLength(), c.latency);
        EXPECT_EQ (OstrelEngine::latencyFor (c.rate), c.latency);
        EXPECT_EQ ((size_t) engine->bands.ringLength(), c.envelopeRing) << c.rate;
        EXPECT_EQ (engine->outputStage.spaceRingL.size(), c.spaceRing) << c.rate;
        EXPECT_EQ (engine->outputStage.spaceRingR.size(), c.spaceRing) << c.rate;
    }
}

// Each field is first moved off its resting value, so a reset that skipped it would show. The key
// is set to 2 and 0, which also differ from the 5 and 1 of a fresh engine, so restoring the
// defaults would fail as well.
TEST (EngineFrame, ResetClearsRunningStateButKeepsTheKey)
{
    auto engine = std::make_unique<OstrelEngine>();
    auto& e = *engine;
    e.prepare (48000.0);

    e.published.keyRoot = 2;
    e.published.keyMinor = 0;
    e.published.clarity = 0.7f;
    e.midiKeys[3] = { 60, 0.8f, 0.5f, true, 0.1, 0.01, 0.2, 0.01 };
    e.laneSamples.position[1] = 5.0;
    e.bands.env[0] = 1.0f;
    e.bands.seqGate[0] = 0.3f;
    e.bands.analysis[1].s2[0] = 0.25f;
    e.bands.envelopeRing (0)[5] = 1.0f;
    e.outputStage.makeupGain = 3.0f;
    e.voiceShift[2] = 4.0f;
    e.voiceActive[2] = true;

    e.reset();

    EXPECT_EQ (e.published.clarity.load(), -1.0f);
    EXPECT_EQ (e.published.keyRoot.load(), 2);
    EXPECT_EQ (e.published.keyMinor.load(), 0);
    EXPECT_EQ (e.midiKeys[3].note, -1);
    EXPECT_EQ (e.midiKeys[3].level, 0.0f);
    EXPECT_FALSE (e.midiKeys[3].held);
    // The resting position is 1e12, not 0, and it is checked for the lanes this test never touched
    // too.
    for (double position : e.laneSamples.position)
        EXPECT_EQ (position, 1e12);
    EXPECT_EQ (e.bands.env[0], 0.0f);
    // Gates and gains rest at 1, while envelopes and filter memories rest at 0; clearing
    // everything to zero would be wrong here.
    EXPECT_EQ (e.bands.seqGate[0], 1.0f);
    EXPECT_EQ (e.bands.analysis[1].s2[0], 0.0f);
    EXPECT_EQ (e.bands.envelopeRing (0)[5], 0.0f);
    EXPECT_EQ (e.outputStage.makeupGain, 1.0f);
    EXPECT_FALSE (e.voiceActive[2]);
    EXPECT_EQ (e.voiceShift[2], 0.0f);
}

TEST (EngineFrame, CallWritesExactlyItsOutputs)
{
    auto engine = std::make_unique<OstrelEngine>();
    engine->prepare (48000.0);
    constexpr int n = 300;
    const auto voice = sine (n, 0.3f);
    // Each buffer has a tail of sevens that shows any write past the end. The shifts hold 8 values
    // per sample, so 2400 of the 2408 belong to the call and the last 8 are the guard.
    std::vector<float> outL (n + 8, 7.0f), outR (n + 8, 7.0f), pitch (n + 8, 7.0f), shifts (8 * (n + 1), 7.0f);
    const EngineParams params;
    const Transport transport;

    engine->process (voice.data(), voice.data(), nullptr, nullptr, outL.data(), outR.data(), n, params, transport,
                     pitch.data(), shifts.data());
    for (size_t i = 0; i < (size_t) n; ++i)
    {
        EXPECT_TRUE (std::isfinite (outL[i]) && std::isfinite (outR[i]));
        EXPECT_EQ (pitch[i], 0.0f); // no accepted pitch yet
    }
    // NaN marks a voice that is off, because a shift of 0 is a real value: a voice at the sung
    // pitch.
    for (size_t i = 0; i < (size_t) (8 * n); ++i)
        EXPECT_TRUE (std::isnan (shifts[i])); // every voice is off
    for (size_t i = n; i < outL.size(); ++i)
    {
        EXPECT_EQ (outL[i], 7.0f);
        EXPECT_EQ (outR[i], 7.0f);
        EXPECT_EQ (pitch[i], 7.0f);
    }
    for (size_t i = 8 * n; i < shifts.size(); ++i)
        EXPECT_EQ (shifts[i], 7.0f);

    // Without the side outputs only the stereo output is written.
    engine->process (voice.data(), nullptr, nullptr, nullptr, outL.data(), outR.data(), n, params, transport, nullptr,
                     nullptr);
    EXPECT_EQ (outL[n], 7.0f);
    // Both song pointers were null, so no song counts as present and no chord is published.
    EXPECT_FALSE (engine->published.songPresent.load());
    EXPECT_EQ (engine->published.chordRoot.load(), -1);
}

// The outputs start at 1, so the zeros must have been written by the engine. The meter keeps its
// fresh -100 instead of the -6 dB this voice would measure.
TEST (EngineFrame, UnpreparedEngineIsSilent)
{
    auto engine = std::make_unique<OstrelEngine>();
    const auto voice = sine (64, 0.5f);
    std::vector<float> outL (64, 1.0f), outR (64, 1.0f);
    engine->process (voice.data(), nullptr, nullptr, nullptr, outL.data(), outR.data(), 64, {}, {}, nullptr, nullptr);
    for (size_t i = 0; i < 64; ++i)
    {
        EXPECT_EQ (outL[i], 0.0f);
        EXPECT_EQ (outR[i], 0.0f);
    }
    EXPECT_EQ (engine->published.inDb.load(), -100.0f);
}

TEST (EngineFrame, AVoiceOnTheLeftOnlyIsHeardWhole)
{
    // The input meter follows the delayed mono voice: L alone, or (L + R) / 2.
    const auto voice = sine (4800, 0.5f, 200.0);
    const std::vector<float> silence (voice.size(), 0.0f);
    // The pointer decides, not the content: a silent right channel is still averaged in, giving
    // 0.25 or about -12 dB, while a null one leaves the left at 0.5 or about -6 dB. At 200 Hz
    // sample 60 falls exactly on the sine's peak, so the sampled peak is the full amplitude.
    const struct
    {
        const float* right;
        float db;
    } cases[] { { nullptr, 20.0f * std::log10 (0.5f) }, { silence.data(), 20.0f * std::log10 (0.25f) },
                { voice.data(), 20.0f * std::log10 (0.5f) } };

    for (const auto& c : cases)
    {
        // Each case needs its own engine, since the meter falls by only 1.5 dB per call: after the
        // first case it would read about -7.5 dB in the second, not -12.
        auto engine = std::make_unique<OstrelEngine>();
        engine->prepare (48000.0);
        EngineRun run (*engine);
        run.call (voice, c.right);
        EXPECT_NEAR (engine->published.inDb.load(), c.db, 0.05);
    }
}

TEST (EngineFrame, BeatClockRunsOnWhileTheHostIsStopped)
{
    auto engine = std::make_unique<OstrelEngine>();
    engine->prepare (48000.0);
    EngineRun run (*engine);
    const std::vector<float> voice (480, 0.0f); // 10 ms: 0.02 beats at 120 bpm

    run.call (voice);
    EXPECT_NEAR (engine->playPosition(), 0.02, 1e-9);
    run.call (voice);
    EXPECT_NEAR (engine->playPosition(), 0.04, 1e-9);

    // While playing the host's position counts; the free clock resumes where it stopped.
    run.transport.playing = true;
    run.transport.ppq = 8.0;
    run.call (voice);
    // The position is the one at the end of the call: the host's 8.0 plus the 0.02 beats just
    // played.
    EXPECT_NEAR (engine->playPosition(), 8.02, 1e-9);
    run.transport.playing = false;
    run.call (voice);
    // The call under the host did not move the free clock: it goes from 0.04 to 0.06, not to 0.08
    // or 8.04.
    EXPECT_NEAR (engine->playPosition(), 0.06, 1e-9);

    // A tempo below 30 runs at 30.
    run.transport.bpm = 10.0;
    run.call (voice);
    // At 30 bpm 10 ms are 0.005 beats; an unclamped 10 bpm would give about 0.0617 here.
    EXPECT_NEAR (engine->playPosition(), 0.065, 1e-9);
}

TEST (EngineFrame, KeyInUseFollowsTheRecordOrTheDetectedKey)
{
    auto engine = std::make_unique<OstrelEngine>();
    engine->prepare (48000.0);
    EngineRun run (*engine);
    const std::vector<float> voice (32, 0.0f);

    // The two fields are brought into range differently: root -1 wraps round the octave to 11,
    // while scale 9 is clamped to 5.
    run.params.keyAuto = false;
    run.params.root = -1;
    run.params.scale = 9;
    run.call (voice);
    EXPECT_EQ (engine->rootUse, 11);
    EXPECT_EQ (engine->published.keyScale.load(), 5);

    // The detected key is written by hand. The record still holds root -1 and scale 9, so the 9
    // and the major scale (1) can only come from the published key.
    run.params.keyAuto = true;
    engine->published.keyRoot = 9;
    engine->published.keyMinor = 0;
    run.call (voice);
    EXPECT_EQ (engine->rootUse, 9);
    EXPECT_EQ (engine->published.keyScale.load(), 1);

    run.transport.beatsPerBar = 40;
    run.call (voice);
    EXPECT_EQ (engine->beatsPerBarUse, 16);
}

TEST (EngineFrame, EndOfCallRepairsNonFiniteState)
{
    auto engine = std::make_unique<OstrelEngine>();
    auto& e = *engine;
    e.prepare (48000.0);
    e.bandsInUse = 2;
    // NaN and both infinities are spread over the state, because a test for NaN alone, such as x
    // != x, would miss the infinities.
    e.bands.analysis[0].s1[1] = kNaN;
    e.bands.synthR[1].s2[1] = kInf;
    e.bands.synthR[1].s1[1] = 0.5f;
    e.bands.env[1] = kInf;
    e.bands.rms[1] = kNaN;
    e.bands.analysis[0].s1[63] = kNaN; // beyond the band plan: left alone
    e.outputStage.makeupGain = kNaN;
    e.outputStage.spaceRingL[7] = -kInf;
    e.outputStage.spaceRingR[3] = 0.5f;

    EngineRun run (e);
    // One short call is enough, as the repair runs at the end of each call; until then the samples
    // are processed with the broken values.
    run.call (std::vector<float> (16, 0.1f));

    EXPECT_EQ (e.bands.analysis[0].s1[1], 0.0f);
    EXPECT_EQ (e.bands.synthR[1].s2[1], 0.0f);
    EXPECT_EQ (e.bands.synthR[1].s1[1], 0.0f); // both values of a broken state are zeroed
    EXPECT_EQ (e.bands.env[1], 0.0f);
    EXPECT_EQ (e.bands.rms[1], 0.0f);
    EXPECT_TRUE (std::isfinite (e.bands.meanSquare[1])); // fed by the broken filter, then repaired
    EXPECT_TRUE (std::isnan (e.bands.analysis[0].s1[63]));
    // The gain goes back to its resting 1; a repair to 0 would leave it muting whatever it
    // multiplies.
    EXPECT_EQ (e.outputStage.makeupGain, 1.0f);
    EXPECT_EQ (e.outputStage.spaceRingL[7], 0.0f);
    EXPECT_EQ (e.outputStage.spaceRingR[3], 0.0f); // both rings are cleared
}

TEST (EngineFrame, MetersFallByOneAndAHalfDecibelsPerCallToTheFloor)
{
    auto engine = std::make_unique<OstrelEngine>();
    engine->prepare (48000.0);
    EngineRun run (*engine);
    run.params.carrier[2] = 0; // no kick on the step's onset: its tail would hold the output meter up
    run.params.era = 0;        // and no era hiss

    run.call (std::vector<float> (1000, 1.0f));
    EXPECT_NEAR (engine->published.inDb.load(), 0.0f, 1e-4);

    const std::vector<float> silence (256, 0.0f);
    run.call (silence); // the delay still holds 240 samples of the loud voice
    // The first silent call still meters 240 loud samples and stays at 0 dB, so this second one is
    // the first to fall.
    run.call (silence);
    EXPECT_NEAR (engine->published.inDb.load(), -1.5f, 1e-4);
    for (int i = 0; i < 300; ++i) // long enough for the band envelopes' release tails too
        run.call (silence);
    // From -1.5 dB the floor is 79 calls away (118.5 / 1.5). The match is exact because the meter
    // stops at -120, which is lower than the -100 of a fresh engine.
    EXPECT_EQ (engine->published.inDb.load(), -120.0f);
    EXPECT_EQ (engine->published.outDb.load(), -120.0f);
}

TEST (EngineFrame, NonFiniteAndHugeInputNeverReachTheOutput)
{
    auto engine = std::make_unique<OstrelEngine>();
    engine->prepare (48000.0);
    EngineRun run (*engine);
    const auto& shown = engine->published;
    // One engine takes all the bad values in turn, so damage that outlasts one of them would show
    // in the next. The value 100 is finite but 40 dB above full scale, which a check for finite
    // input alone would let through.
    for (float bad : { kNaN, kInf, -kInf, 100.0f, -100.0f })
    {
        auto voice = sine (2048, 0.5f);
        for (size_t i = 0; i < voice.size(); i += 3)
            voice[i] = bad;
        // Both voice channels and both song channels get the damaged buffer, so every audio input
        // is covered.
        run.call (voice, voice.data(), voice.data(), voice.data());
        for (size_t i = 0; i < voice.size(); ++i)
            ASSERT_TRUE (std::isfinite (run.outL[i]) && std::isfinite (run.outR[i])) << bad;
        EXPECT_TRUE (std::isfinite (shown.inDb.load()) && std::isfinite (shown.outDb.load())) << bad;
    }
}
} // namespace
