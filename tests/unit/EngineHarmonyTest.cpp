// The harmony voices inside the engine: the 32-sample control tick, the voice-shift stream and the
// published notes, where the notes come from (harmSrc), and reset. Most tests set the analysis results
// directly on the engine and keep every call shorter than one analysis block; the last ones sing.
#include "dsp/vocoder/EngineChoices.h"
#include "dsp/vocoder/OstrelEngine.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RealTimeCounters.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace ostrel;

constexpr int plus3rd = 6, plus5th = 8;

struct HarmonyRun
{
    std::unique_ptr<OstrelEngine> engine = std::make_unique<OstrelEngine>();
    EngineParams params;
    Transport transport;
    std::vector<float> shifts;

    HarmonyRun()
    {
        engine->prepare (48000.0);
        params.keyAuto = false;
        params.root = 0;
        params.scale = 1; // C major
        params.hMode = harmonyMode::key;
        engine->published.heldPitchHz = 329.627563f; // E4
    }

    void call (int n)
    {
        const std::vector<float> voice ((size_t) n, 0.0f);
        std::vector<float> outL ((size_t) n), outR ((size_t) n);
        shifts.assign ((size_t) n * 8, 0.0f);
        engine->process (voice.data(), nullptr, nullptr, nullptr, outL.data(), outR.data(), n, params, transport,
                         nullptr, shifts.data());
    }

    float shift (int sample, int voice) const { return shifts[(size_t) (8 * sample + voice)]; }
};

TEST (EngineHarmony, VoiceShiftStreamAndPublishedNotes)
{
    HarmonyRun run;
    run.params.voices[0] = {true, plus3rd};
    run.params.voices[2] = {true, plus5th};
    run.call (40);

    for (int s = 0; s < 40; ++s)
    {
        EXPECT_NEAR (run.shift (s, 0), 3.0f, 1e-4) << s;
        EXPECT_NEAR (run.shift (s, 2), 7.0f, 1e-4) << s;
        for (const int off : {1, 3, 4, 5, 6, 7})
            ASSERT_TRUE (std::isnan (run.shift (s, off))) << s << " voice " << off;
    }
    const auto& e = *run.engine;
    EXPECT_EQ (e.published.voiceNote[0].load(), 67);
    EXPECT_EQ (e.published.voiceNote[1].load(), -1);
    EXPECT_EQ (e.published.voiceNote[2].load(), 71);
    EXPECT_TRUE (e.voiceActive[0] && e.voiceActive[2]);
    EXPECT_FALSE (e.voiceActive[1]);
    EXPECT_EQ (e.published.harmSrc.load(), 0);
    EXPECT_FALSE (e.analysis.pitch.freshPitch); // taken by the first tick

    // The tick runs every 32 samples across calls: the next one is 24 samples into this call.
    run.params.voices[0].interval = plus5th;
    run.params.voices[2].on = false;
    run.call (40);
    EXPECT_NEAR (run.shift (23, 0), 3.0f, 1e-4);
    EXPECT_NEAR (run.shift (24, 0), 7.0f, 1e-4);
    EXPECT_NEAR (run.shift (23, 2), 7.0f, 1e-4);
    EXPECT_TRUE (std::isnan (run.shift (24, 2)));
    EXPECT_EQ (e.published.voiceNote[2].load(), -1);
}

TEST (EngineHarmony, NotesComeFromAFollowedChordOfAPresentSongOrHeldMidiKeys)
{
    HarmonyRun run;
    auto& e = *run.engine;
    run.params.hMode = harmonyMode::chords;
    run.params.voices[0] = {true, plus3rd};
    e.published.chordRoot = 9; // A minor
    e.published.chordType = 1;

    const struct
    {
        bool songPresent;
        float chordConf;
        bool midiHeld;
        int harmSrc, note;
    } cases[]{
        {true, 0.6f, false, 1, 69},  // E + third on A minor: A
        {true, 0.6f, true, 1, 69},   // the chord wins over held keys
        {true, 0.3f, false, 0, 67},  // not clear enough: the key
        {false, 0.9f, false, 0, 67}, // the song stopped: the stale chord is not followed
        {false, 0.9f, true, 2, 65},  // held F
    };
    for (const auto& c : cases)
    {
        e.published.songPresent = c.songPresent;
        e.published.chordConf = c.chordConf;
        e.midiKeys[1] = {65, 1.0f, 0.0f, c.midiHeld};
        e.midiKeys[4] = {69, 1.0f, 0.5f, false}; // released: not a held key
        run.call (32);
        EXPECT_EQ (e.published.harmSrc.load(), c.harmSrc) << c.songPresent << " " << c.chordConf << " " << c.midiHeld;
        EXPECT_EQ (e.published.voiceNote[0].load(), c.note) << c.songPresent << " " << c.chordConf << " " << c.midiHeld;
    }

    run.params.hMode = harmonyMode::key;
    run.call (32);
    EXPECT_EQ (e.published.harmSrc.load(), 0);
}

TEST (EngineHarmony, ResetSilencesTheVoicesAndStartsAFreshPhrase)
{
    HarmonyRun run;
    auto& e = *run.engine;
    run.params.voices[0] = {true, plus3rd};
    run.call (40);
    ASSERT_EQ (e.published.voiceNote[0].load(), 67);

    e.reset();
    EXPECT_EQ (e.published.voiceNote[0].load(), -1);
    EXPECT_FALSE (e.voiceActive[0]);
    EXPECT_EQ (e.harmony.heldNote, -1);
    EXPECT_EQ (e.harmony.lastTarget[0], -1);
    EXPECT_TRUE (e.analysis.pitch.freshPitch);
    EXPECT_EQ (e.controlCounter, 0);

    // The first tick after reset jumps to the new note without glide.
    e.published.heldPitchHz = 440.0f;
    run.call (1);
    EXPECT_EQ (e.published.voiceNote[0].load(), 72);
    EXPECT_EQ (e.harmony.voices[0].pitch, 72.0f);
}

TEST (EngineHarmony, ControlRateWorkIsRealTimeSafe)
{
    HarmonyRun run;
    auto& e = *run.engine;
    run.params.hMode = harmonyMode::chords;
    run.params.arrange = arrangement::soulRnB;
    run.params.bandMode = bandMode::hybrid;
    run.params.bands = 64;
    for (int v = 0; v < 8; ++v)
        run.params.voices[v] = {true, 4 + v};
    e.published.songPresent = true;
    e.published.chordRoot = 2;
    e.published.chordType = 3;
    e.published.chordConf = 0.6f;
    run.call (256);

    std::vector<float> voice (200, 0.0f), outL (200), outR (200), shifts (8 * 200);
    ostrel::test::RealTimeWatch watch;
    for (int i = 0; i < 8; ++i)
    {
        run.params.res = 10.0f * (float) i; // a new band plan every call
        run.params.detune = (float) i;      // and new chord banks
        e.published.chordRoot = i;
        e.process (voice.data(), nullptr, nullptr, nullptr, outL.data(), outR.data(), 200, run.params, run.transport,
                   nullptr, shifts.data());
    }
    EXPECT_TRUE (watch.counts().clean());
}

TEST (EngineHarmony, SungVoiceInAKeyAndOverAFollowedTriad)
{
    constexpr double rate = 48000.0;
    const struct
    {
        const char* name;
        int root, scale;
        bool song; // A minor triad on the sidechain, harmonies on chords
        std::vector<int> notes;
        int harmSrc;
    } cases[]{
        {"C major", 0, 1, false, {67, 71}, 0},
        {"A minor pentatonic", 9, 3, false, {67, 72}, 0},
        {"A minor triad in C major", 0, 1, true, {69, 72}, 1},
    };
    for (const auto& c : cases)
    {
        ostrel::test::EngineHarness h (rate);
        h.params.keyAuto = false;
        h.params.root = c.root;
        h.params.scale = c.scale;
        h.params.hMode = c.song ? harmonyMode::chords : harmonyMode::key;
        h.params.voices[0] = {true, plus3rd};
        h.params.voices[1] = {true, plus5th};

        const auto voice = ostrel::test::vowel (rate, ostrel::test::noteHz (64), 1.5); // E4
        const auto song = ostrel::test::triad (rate, 57, 60, 64, 1.5);
        h.run (voice, c.song ? std::span<const float> (song) : std::span<const float>{});

        EXPECT_NEAR (h.heldPitchHz(), 329.63f, 1.0f) << c.name;
        EXPECT_EQ (h.e.published.harmSrc.load(), c.harmSrc) << c.name;
        for (size_t v = 0; v < 2; ++v)
        {
            EXPECT_EQ (h.e.published.voiceNote[v].load(), c.notes[v]) << c.name << " voice " << v;
            EXPECT_TRUE (h.e.voiceActive[v]);
            EXPECT_NEAR (h.e.voiceShift[v], (float) c.notes[v] - 64.0f, 0.1f) << c.name << " voice " << v;
        }
    }
}
} // namespace
