// Oscillators and their tuning by the control update: the BLEP sawtooth, chord banks and voicings, the
// key and song chord banks, the drone, carrier filters, lane bookkeeping and harmony voice gains.
#include "dsp/core/BlepSaw.h"
#include "dsp/vocoder/ChordBank.h"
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

// Checks the carrier oscillators in layers: the saw by itself, then the note layout and tuning of
// a chord bank, then the control update that decides when the engine's banks and filters are set
// again. The control tests change parameters or published values, run one update through
// ControlRun and read the engine's fields. Several write an impossible marker value first, so that
// a field left alone can be told from one recomputed to the same result. The last two tests call
// pure functions of the engine parameters and need no engine.
constexpr double kRate = 48000.0;

TEST (BlepSaw, RampWithSmoothedWrap)
{
    const struct
    {
        double phase, increment;
        // Worked for phase 0.005: the plain ramp gives 2 * 0.005 - 1 = -0.99, t is 0.005 / 0.01 =
        // 0.5, the correction is 1 - 0.25 - 1 = -0.25, and -0.99 + 0.25 = -0.74.
        float out;
        double nextPhase;
    } cases[]{
        {0.5, 0.01, 0.0f, 0.51},      // mid-ramp: plain 2p - 1
        {0.005, 0.01, -0.74f, 0.015}, // just after the wrap: 2t - t^2 - 1 with t = 0.5 taken off
        {0.995, 0.01, 0.74f, 0.005},  // just before it: t^2 + 2t + 1 with t = -0.5
        {0.3, 0.0, 0.0f, 0.3},        // no increment: silent, still
        {0.3, -0.1, 0.0f, 0.3},
    };
    for (const auto& c : cases)
    {
        BlepSaw saw{c.phase, c.increment};
        EXPECT_NEAR (saw.next(), c.out, 1e-6) << c.phase;
        // Has to follow next(), which returns the value for the present phase and then advances
        // it: 0.995 + 0.01 wraps to 0.005.
        EXPECT_NEAR (saw.phase, c.nextPhase, 1e-12) << c.phase;
    }

    // Over whole cycles the saw stays within -1..1 and averages to nothing.
    BlepSaw saw{0.0, 220.0 / kRate};
    double sum = 0.0;
    // One second at 220 Hz is 220 whole cycles, so no partial cycle shifts the mean.
    for (int i = 0; i < 48000; ++i)
    {
        const auto x = saw.next();
        ASSERT_LE (std::abs (x), 1.0f);
        sum += x;
    }
    EXPECT_NEAR (sum / 48000.0, 0.0, 1e-3);
}

TEST (ChordBank, VoicingsLayOutTheChord)
{
    // Notes count from 48 plus the root's pitch class, and tones below the root go up an octave:
    // on A (57), C becomes 60. Spread puts the root at 36, then the fifth, the third an octave up,
    // and the seventh, or the root again if there is none: D, F, A, C gives 38, 57, 65, 72. A lone
    // root borrows a major third and a fifth. An empty chord gives no notes.
    const struct
    {
        std::vector<int> tones;
        int root, voicing;
        std::vector<int> notes;
    } cases[]{
        {{0, 4, 7}, 0, voicing::close, {48, 52, 55}},
        {{9, 0, 4, 7}, 9, voicing::close, {57, 60, 64, 67}},     // A minor seventh on A
        {{0, 4, 7, 11, 2}, 0, voicing::close, {48, 52, 55, 59}}, // at most four tones
        {{}, 0, voicing::close, {}},
        {{0, 4, 7}, 0, voicing::spread, {36, 55, 64, 72}},
        {{2, 5, 9, 0}, 2, voicing::spread, {38, 57, 65, 72}},
        {{0}, 0, voicing::spread, {36, 55, 64, 72}},
        {{0, 4, 7}, 0, voicing::octaves, {36, 48, 55, 60}},
        {{0, 4, 7}, 0, voicing::bassOnly, {36, 48}},
        {{0, 4, 7}, 0, 9 /* unknown: close */, {48, 52, 55}},
    };
    for (const auto& c : cases)
    {
        std::array<int, 4> notes{};
        const int count = chordBankNotes (c.tones.data(), (int) c.tones.size(), c.root, c.voicing, notes);
        // Entries past count are not part of the chord, so just the first count are compared.
        EXPECT_EQ (std::vector<int> (notes.begin(), notes.begin() + count), c.notes) << "voicing " << c.voicing;
    }
}

TEST (ChordBank, TwoDetunedSawsPerNoteAndPhasesKept)
{
    ChordBank bank{};
    for (auto& saw : bank)
        saw = {0.25, 0.5};
    const int triad[]{0, 4, 7};
    // Starts at a value no bank can have, so the check on it proves that the call wrote it.
    int active = -1;
    setChordBank (bank, triad, 3, 0, voicing::bassOnly, 12.0f, kRate, active);

    EXPECT_EQ (active, 4);
    // The detune is the full distance between the two saws in cents: 12 gives 6 cents, or 0.06
    // semitones, to each side. Saws 2n and 2n + 1 belong to note n.
    EXPECT_DOUBLE_EQ (bank[0].increment, noteIncrement (36.0 - 0.06, kRate));
    EXPECT_DOUBLE_EQ (bank[1].increment, noteIncrement (36.0 + 0.06, kRate));
    EXPECT_DOUBLE_EQ (bank[3].increment, noteIncrement (48.06, kRate));
    // Bass-only voicing has two notes, so four saws remain. Their old increment of 0.5 must go to
    // zero, which makes a saw silent and holds its phase.
    for (size_t i = 4; i < bank.size(); ++i)
        EXPECT_EQ (bank[i].increment, 0.0);
    // A retune that reset the phase would make the running waveform jump.
    for (const auto& saw : bank)
        EXPECT_EQ (saw.phase, 0.25);

    // The frequency is rounded to float before the division by the rate.
    EXPECT_DOUBLE_EQ (noteIncrement (69.0, kRate), 440.0 / kRate);
    // Note 60 lies nine semitones below 69, hence the exponent -9 / 12 = -0.75.
    EXPECT_DOUBLE_EQ (noteIncrement (60.0, kRate), (double) (float) (440.0 * std::exp2 (-0.75)) / kRate);
}

using test::ControlRun;

TEST (ControlUpdate, KeyAndSongChordBanks)
{
    ControlRun run;
    auto& e = *run.engine;
    run.params.root = 2;
    run.params.scale = 1; // D major: D F# A C#
    run.params.detune = 0.0f;
    run.call();
    // Four chord notes with two saws each.
    EXPECT_EQ (e.keyBankActive, 8);
    EXPECT_DOUBLE_EQ (e.keyBank[0].increment, noteIncrement (50, kRate));
    EXPECT_DOUBLE_EQ (e.keyBank[2].increment, noteIncrement (54, kRate));
    // Saw 7 is the upper saw of the fourth note, C# at 61; with no detune both saws of a pair
    // share one pitch.
    EXPECT_DOUBLE_EQ (e.keyBank[7].increment, noteIncrement (61, kRate));
    EXPECT_DOUBLE_EQ (e.droneSaw.increment, noteIncrement (50, kRate));

    // Harmonic minor on A: A C E G#; voicing and detune retune too.
    run.params.root = 9;
    run.params.scale = 4;
    run.params.voicing = voicing::octaves;
    run.params.detune = 20.0f;
    run.call();
    // Saw 4 is the lower saw of the third note. Octaves on A gives 45, 57, 64, 69, and a detune of
    // 20 takes 0.1 semitones off the 64.
    EXPECT_DOUBLE_EQ (e.keyBank[4].increment, noteIncrement (64 - 0.1, kRate));

    // No chord followed: the song bank is untouched. A followed chord of a present song tunes it.
    EXPECT_EQ (e.songBankActive, 0);
    e.published.chordRoot = 7;
    e.published.chordType = 2; // G7
    // A chord is published but no song is present, so the bank must stay unused.
    run.call();
    EXPECT_EQ (e.songBankActive, 0);
    e.published.songPresent = true;
    run.params.voicing = voicing::close;
    run.call();
    EXPECT_EQ (e.songBankActive, 8);
    // The top note is the minor seventh, ten semitones above G at 55; the 0.1 comes from the
    // detune still set to 20.
    EXPECT_DOUBLE_EQ (e.songBank[7].increment, noteIncrement (55 + 10 + 0.1, kRate));

    // When the song stops the bank keeps its last tuning.
    e.published.songPresent = false;
    e.published.chordRoot = -1;
    // Bass-only would leave four active saws, so a count that is still 8 shows that no retune took
    // place.
    run.params.voicing = voicing::bassOnly;
    run.call();
    EXPECT_EQ (e.songBankActive, 8);
}

TEST (ControlUpdate, ChordBanksRetuneOnlyOnChange)
{
    ControlRun run;
    auto& e = *run.engine;
    run.call();
    e.keyBank[0].increment = 1.0; // marker: only a retune overwrites it
    // Brightness belongs to the filters and is no reason to tune the bank again.
    run.params.bright = 90.0f;
    run.call();
    EXPECT_EQ (e.keyBank[0].increment, 1.0);
    run.params.detune = 13.0f;
    run.call();
    EXPECT_LT (e.keyBank[0].increment, 1.0);

    e.keyBank[0].increment = 1.0;
    // With unchanged settings the old tuning would otherwise survive prepare, although increments
    // depend on the sample rate.
    e.prepare (kRate);
    run.call();
    EXPECT_LT (e.keyBank[0].increment, 1.0);
}

TEST (ControlUpdate, CarrierAndOutputFilters)
{
    ControlRun run;
    auto& f = run.engine->carrierFilters;
    run.params.bright = 40.0f;
    run.params.bwidth = 50.0f;
    run.params.era = era::whisper;
    run.call();

    // One scratch filter serves for each comparison, since every design call overwrites its
    // coefficients; the checks must directly follow their design.
    Biquad expected;
    expected.setLowPass (1900.0, kRate, 0.8);
    EXPECT_FLOAT_EQ (f.pad.b0, expected.b0);
    expected.setLowPass (7600.0, kRate, 0.7);
    EXPECT_FLOAT_EQ (f.song.a1, expected.a1);
    // Half bandwidth lands on the geometric middle of 1000 and 20000 Hz, about 4472 Hz.
    expected.setLowPass (1000.0 * std::sqrt (20.0), kRate, 0.7071);
    EXPECT_FLOAT_EQ (f.bandwidthL.b0, expected.b0);
    EXPECT_FLOAT_EQ (f.bandwidthR.a2, expected.a2);
    expected.setHighPass (2500.0, kRate, 0.7071);
    EXPECT_FLOAT_EQ (f.sibilance[0].b0, expected.b0);
    EXPECT_FLOAT_EQ (f.sibilance[1].a1, expected.a1);

    // Full bandwidth leaves its filters alone; the sibilance filter is redesigned only for a new era.
    run.params.bwidth = 100.0f;
    // No design made here gives a b0 of 9, so finding it after the update means the filter was not
    // touched.
    f.sibilance[0].b0 = 9.0f;
    f.bandwidthL.b0 = 9.0f;
    run.call();
    EXPECT_EQ (f.bandwidthL.b0, 9.0f);
    EXPECT_EQ (f.sibilance[0].b0, 9.0f);
    run.params.era = era::analogBank;
    run.call();
    expected.setHighPass (4500.0, kRate, 0.7071);
    EXPECT_FLOAT_EQ (f.sibilance[0].b0, expected.b0);
}

TEST (ControlUpdate, LaneBookkeeping)
{
    // The harmony lane counts in the analog bank and space eras, but not under whisper or robot,
    // nor when freeze and padMode are both set. MIDI keys are needed by a lane that plays them, or
    // by that same pair of switches without any such lane.
    const struct
    {
        std::array<int, 4> carriers;
        int era;
        bool freeze, padMode;
        bool chords, harmony, midi;
    } cases[]{
        {{carrier::songChords, carrier::hiHat, carrier::kick, carrier::pad},
         era::analogBank,
         false,
         false,
         true,
         false,
         false},
        {{carrier::noise, carrier::harmony, carrier::muted, carrier::muted},
         era::analogBank,
         false,
         false,
         false,
         true,
         false},
        {{carrier::harmony, carrier::muted, carrier::muted, carrier::muted},
         era::whisper,
         false,
         false,
         false,
         false,
         false},
        {{carrier::harmony, carrier::muted, carrier::muted, carrier::muted},
         era::robot,
         false,
         false,
         false,
         false,
         false},
        {{carrier::harmony, carrier::midiKeys, carrier::muted, carrier::muted},
         era::space,
         false,
         false,
         false,
         true,
         true},
        {{carrier::harmony, carrier::muted, carrier::muted, carrier::muted},
         era::space,
         true,
         true,
         false,
         false,
         true},
        {{carrier::noise, carrier::noise, carrier::noise, 40 /* clamped: MIDI keys */},
         era::space,
         true,
         false,
         false,
         false,
         true},
    };
    for (const auto& c : cases)
    {
        EngineParams p;
        for (int lane = 0; lane < 4; ++lane)
            p.carrier[lane] = c.carriers[(size_t) lane];
        p.era = c.era;
        p.freeze = c.freeze;
        p.padMode = c.padMode;
        const auto use = laneUseOf (p);
        EXPECT_EQ (use.chordsNeeded, c.chords);
        EXPECT_EQ (use.harmonyCarrierOn, c.harmony);
        EXPECT_EQ (use.midiKeysNeeded, c.midi);
        EXPECT_EQ (use.freezeFromMidi, c.freeze && c.padMode);
        // The carrier 40 must be recorded as 12, the top of the range; used unclamped as an index
        // it would point past the known carriers.
        for (const int k : c.carriers)
            EXPECT_TRUE (use.uses (std::clamp (k, 0, 12)));
    }
}

TEST (ControlUpdate, HarmonyVoiceGains)
{
    EngineParams p;
    p.voices[0] = {true, 5, 100.0f, 0.0f, -100.0f, 0.0f};
    p.voices[2] = {true, 5, 50.0f, 0.0f, 0.0f, 0.0f};
    // The pan of -100..100 maps to an angle of 0..pi/2, with cosine for left and sine for right.
    // Unclamped, 300 would reach the angle pi and give left -0.8 and right 0 in place of 0 and
    // 0.8.
    p.voices[3] = {true, 5, 80.0f, 0.0f, 300.0f, 0.0f}; // pan beyond the range: fully right
    p.voices[4] = {false, 5, 80.0f, 0.0f, 0.0f, 0.0f};
    const auto gains = voiceGainsOf (p);

    EXPECT_EQ (gains.voicesOn, 3);
    EXPECT_NEAR (gains.left[0], 1.0f, 1e-6);
    EXPECT_NEAR (gains.right[0], 0.0f, 1e-6);
    // Centre pan is pi/4, so a level of 50 gives 0.5 * 0.7071, about 0.354, on each side.
    EXPECT_NEAR (gains.left[2], 0.5f * std::cos (std::numbers::pi / 4.0), 1e-6);
    EXPECT_NEAR (gains.right[2], 0.5f * std::sin (std::numbers::pi / 4.0), 1e-6);
    EXPECT_NEAR (gains.left[3], 0.0f, 1e-6);
    EXPECT_NEAR (gains.right[3], 0.8f, 1e-6);
    // A voice that is off adds exactly nothing, whatever its level, and is not counted in
    // voicesOn.
    EXPECT_EQ (gains.left[4], 0.0f);
    EXPECT_EQ (gains.right[1], 0.0f);
}
} // namespace
