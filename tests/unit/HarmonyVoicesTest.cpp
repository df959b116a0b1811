// The harmony voices tick by tick: target notes for a sung note in a key or on a chord, the held note
// and its hysteresis, arrangements, range, leap control, muting, the provisional-key nudge, glide.
#include "dsp/harmony/HarmonyVoices.h"
#include "dsp/core/BlepSaw.h"
#include "dsp/vocoder/EngineChoices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace ostrel;

constexpr int minus2Oct = 0, minus5th = 2, minus3rd = 4, unison = 5, plus3rd = 6, plus4th = 7, plus5th = 8, plus6th = 9,
              plusOct = 10, plus10th = 11, plus12th = 12;
constexpr int minor = 0, major = 1, pentatonic = 3;
constexpr double kRate = 48000.0;
constexpr int kTicksPerSecond = 1500; // 48000 / 32

double hzOf (double note)
{
    return 440.0 * std::exp2 ((note - 69.0) / 12.0);
}

// The harmony voices with their inputs; every voice off until given an interval.
struct Rig
{
    HarmonyVoices voices;
    EngineParams params;
    HarmonyInputs in;
    HarmonyOutputs out;

    explicit Rig (int root = 0, int scale = major)
    {
        params.keyAuto = false;
        params.hMode = harmonyMode::key;
        in.rootUse = root;
        in.scaleUse = scale;
        in.keyKnown = true;
        in.freshPitch = true;
        voices.reset();
    }

    void setVoices (std::initializer_list<int> intervals)
    {
        int v = 0;
        for (const int interval : intervals)
        {
            params.voices[v].on = interval >= 0;
            params.voices[v].interval = interval;
            ++v;
        }
    }

    // Sings a note for a number of ticks; only the first of a new phrase is fresh.
    void sing (double note, int ticks = 1)
    {
        in.heldPitchHz = (float) hzOf (note);
        for (int t = 0; t < ticks; ++t)
        {
            voices.tick (in, params, kRate, out);
            in.freshPitch = false;
        }
    }

    std::vector<int> notes (int count) const { return {out.note.begin(), out.note.begin() + count}; }
    std::vector<int> targets (int count) const
    {
        std::vector<int> t;
        for (int v = 0; v < count; ++v)
            t.push_back (voices.voices[(size_t) v].note);
        return t;
    }
};

// A rig on the heap (the voices are small, but tests build many).
std::unique_ptr<Rig> rig (int root = 0, int scale = major)
{
    return std::make_unique<Rig> (root, scale);
}

TEST (HarmonyVoices, TargetNotesInAKey)
{
    const struct
    {
        int root, scale;
        double sung;
        std::initializer_list<int> intervals;
        std::vector<int> notes;
    } cases[]{
        {0, major, 64, {plus3rd, plus5th, minus3rd, plusOct, plus6th}, {67, 71, 60, 76, 72}},
        {9, pentatonic, 57, {plus5th, plus3rd, minus3rd, unison}, {64, 60, 55, 57}},
        {9, minor, 64.2, {plus3rd, minus5th}, {67, 57}}, // a slightly sharp E is sung as E
        {0, major, 63.0, {plus3rd}, {67}},               // a D# is heard as the E above
    };
    for (const auto& c : cases)
    {
        auto r = rig (c.root, c.scale);
        r->setVoices (c.intervals);
        r->sing (c.sung);
        const auto count = (int) c.notes.size();
        EXPECT_EQ (r->notes (count), c.notes) << "root " << c.root << " sung " << c.sung;
        for (int v = 0; v < count; ++v)
        {
            EXPECT_TRUE (r->out.active[(size_t) v]);
            EXPECT_NEAR (r->out.shift[(size_t) v], c.notes[(size_t) v] - c.sung, 1e-3);
        }
        EXPECT_EQ (r->out.harmSrc, 0);
    }
}

TEST (HarmonyVoices, VoicesOffAreSilentAndIntervalsNeedingAKeyWaitForOne)
{
    auto r = rig();
    r->setVoices ({plus3rd, -1, plus5th});
    r->voices.voices[1].saw1.increment = 0.01;
    r->sing (60);
    EXPECT_EQ (r->notes (3), (std::vector<int>{64, -1, 67}));
    EXPECT_FALSE (r->out.active[1]);
    EXPECT_EQ (r->voices.voices[1].saw1.increment, 0.0);
    for (size_t v = 3; v < 8; ++v)
        EXPECT_FALSE (r->out.active[v]);

    // "Auto Key" without a key (nor a provisional one): chromatic, and a third is not sung.
    auto noKey = rig();
    noKey->params.keyAuto = true;
    noKey->in.keyKnown = false;
    noKey->setVoices ({plus3rd, plus5th});
    noKey->sing (60);
    EXPECT_EQ (noKey->targets (2), (std::vector<int>{64, 67}));
    EXPECT_EQ (noKey->notes (2), (std::vector<int>{-1, 67}));
    EXPECT_FALSE (noKey->out.active[0]);

    // ... unless chord tones resolve it.
    noKey->params.hMode = harmonyMode::chords;
    noKey->in.chordFollowed = true;
    noKey->in.chordRoot = 0;
    noKey->in.chordConf = 0.8f;
    noKey->sing (60);
    EXPECT_EQ (noKey->notes (2), (std::vector<int>{64, 67}));
    EXPECT_EQ (noKey->out.harmSrc, 1);
}

TEST (HarmonyVoices, HeldNoteHysteresis)
{
    const struct
    {
        bool key;
        double first, second;
        int held;
    } cases[]{
        {false, 60.0, 60.6, 60}, {false, 60.0, 60.7, 61}, {false, 60.0, 59.4, 60}, {false, 60.0, 59.3, 59},
        {true, 64.0, 64.6, 64},  {true, 64.0, 65.2, 65},  {true, 64.0, 63.6, 64},  {true, 64.0, 62.4, 62},
    };
    for (const auto& c : cases)
    {
        auto r = rig();
        r->params.keyAuto = !c.key;
        r->in.keyKnown = c.key;
        r->setVoices ({unison});
        r->sing (c.first);
        r->sing (c.second);
        EXPECT_EQ (r->voices.heldNote, c.held) << c.first << " -> " << c.second << (c.key ? " in C major" : "");
    }

    // A fresh phrase jumps straight to the nearest note.
    auto r = rig();
    r->setVoices ({unison});
    r->sing (64.0);
    r->in.freshPitch = true;
    r->sing (64.55);
    EXPECT_EQ (r->voices.heldNote, 65);
}

TEST (HarmonyVoices, APauseInThePitchKeepsTheLastSungNote)
{
    auto r = rig();
    r->setVoices ({plus3rd, plus5th});
    r->sing (64, 3);
    r->in.heldPitchHz = 0.0f; // a consonant or a breath
    r->voices.tick (r->in, r->params, kRate, r->out);
    EXPECT_EQ (r->voices.heldNote, 64);
    EXPECT_EQ (r->notes (2), (std::vector<int>{67, 71}));
    EXPECT_NEAR (r->out.shift[0], 3.0f, 1e-3);
    EXPECT_FALSE (r->voices.busy);
}

TEST (HarmonyVoices, FollowedChordPullsVoicesOntoItsTones)
{
    const struct
    {
        int chordRoot, chordType;
        float conf;
        double sung;
        std::initializer_list<int> intervals;
        std::vector<int> notes;
        int harmSrc;
    } cases[]{
        {0, 0, 0.8f, 64, {plus3rd, plus5th, minus3rd}, {67, 72, 60}, 1}, // C over sung E
        {9, 1, 0.8f, 64, {plus3rd, plus5th}, {69, 72}, 1},               // A minor over sung E
        {9, 1, 0.3f, 64, {plus3rd, plus5th}, {67, 71}, 0},               // not sure enough: the key
        {7, 2, 0.5f, 62, {plus3rd, plusOct}, {65, 74}, 1},               // G7; the octave stays
    };
    for (const auto& c : cases)
    {
        auto r = rig();
        r->params.hMode = harmonyMode::chords;
        r->in.chordFollowed = true;
        r->in.chordRoot = c.chordRoot;
        r->in.chordType = c.chordType;
        r->in.chordConf = c.conf;
        r->setVoices (c.intervals);
        r->sing (c.sung);
        EXPECT_EQ (r->notes ((int) c.notes.size()), c.notes) << "chord " << c.chordRoot << "/" << c.chordType;
        EXPECT_EQ (r->out.harmSrc, c.harmSrc);
    }
}

TEST (HarmonyVoices, HeldMidiKeysGiveTheTonesWithoutAChord)
{
    auto r = rig();
    r->params.hMode = harmonyMode::chords;
    r->in.heldMidiNotes = {62, -1, 74, 65, 69, -1, -1, -1}; // D F A: D minor
    r->setVoices ({plus3rd, plus5th});
    r->sing (60);
    EXPECT_EQ (r->out.harmSrc, 2);
    EXPECT_EQ (r->notes (2), (std::vector<int>{65, 69}));

    r->params.hMode = harmonyMode::key;
    r->sing (60);
    EXPECT_EQ (r->out.harmSrc, 0);
    EXPECT_EQ (r->notes (2), (std::vector<int>{64, 67}));
}

TEST (HarmonyVoices, ChordToneHysteresisAcrossTicks)
{
    // Sung C, plain F (+4th): with G alone the voice takes G; once E joins it stays on G (2 against 1).
    auto r = rig();
    r->params.hMode = harmonyMode::chords;
    r->setVoices ({plus4th});
    r->in.heldMidiNotes = {67, -1, -1, -1, -1, -1, -1, -1};
    r->sing (60);
    EXPECT_EQ (r->out.note[0], 67);
    r->in.heldMidiNotes = {67, 64, -1, -1, -1, -1, -1, -1};
    r->sing (60);
    EXPECT_EQ (r->out.note[0], 67);

    // A fresh phrase forgets the previous note.
    r->in.freshPitch = true;
    r->sing (60);
    EXPECT_EQ (r->out.note[0], 64);

    // Two voices on one interval do not double a note when another tone is near.
    auto two = rig();
    two->params.hMode = harmonyMode::chords;
    two->in.heldMidiNotes = {64, 67, -1, -1, -1, -1, -1, -1};
    two->setVoices ({plus3rd, plus3rd});
    two->sing (60);
    EXPECT_EQ (two->notes (2), (std::vector<int>{64, 67}));
}

TEST (HarmonyVoices, NotesStayBetween40And84)
{
    const struct
    {
        double sung;
        int interval, note;
    } cases[]{{84, plusOct, 84},   {84, plus5th, 79}, {79, plus10th, 83}, {40, minus3rd, 48},
              {45, minus2Oct, 45}, {40, unison, 40},  {36, unison, 48}};
    for (const auto& c : cases)
    {
        auto r = rig (0, 5 /* chromatic */);
        r->setVoices ({c.interval});
        r->sing (c.sung);
        EXPECT_EQ (r->out.note[0], c.note) << c.sung << " interval " << c.interval;
    }
}

TEST (HarmonyVoices, ArrangementsShapeTheVoices)
{
    const struct
    {
        int arrange;
        double sung;
        std::initializer_list<int> intervals;
        std::vector<int> notes;
        bool chords = false; // C major chord followed over the C major key
        bool key = true;
    } cases[]{
        {arrangement::asSet, 60, {plus10th, plus12th, plusOct}, {76, 79, 72}},
        {arrangement::tightPop, 60, {plus10th, plus12th, plusOct, minus5th}, {64, 67, 72, 53}},
        {arrangement::gospel, 60, {plus3rd, plus5th, plus6th, plusOct}, {64, 55, 69, 72}},
        {arrangement::gospel, 60, {plus3rd, -1, plus5th, plus6th}, {64, -1, 55, 69}}, // k counts voices on
        {arrangement::cinematic, 60, {plus3rd, plus5th, plus6th, plus4th}, {64, 79, 57, 65}},
        {arrangement::electronic, 60, {plus3rd, minus3rd, plus6th}, {65, 55, 67}},
        {arrangement::asSet, 55, {plus5th}, {60}, true},   // two tones equally near: the lower
        {arrangement::soulRnB, 55, {plus5th}, {62}, true}, // the added ninth
        {arrangement::asSet, 63, {plus5th}, {72}, true, false},
        {arrangement::soulRnB, 63, {plus5th}, {70}, true, false}, // no key: the minor seventh
    };
    for (const auto& c : cases)
    {
        auto r = rig();
        r->params.arrange = c.arrange;
        r->params.keyAuto = !c.key;
        r->in.keyKnown = c.key;
        if (c.chords)
        {
            r->params.hMode = harmonyMode::chords;
            r->in.chordFollowed = true;
            r->in.chordRoot = 0;
            r->in.chordConf = 0.9f;
        }
        r->setVoices (c.intervals);
        r->sing (c.sung);
        const auto count = (int) c.notes.size();
        EXPECT_EQ (r->notes (count), c.notes) << "arrangement " << c.arrange << " sung " << c.sung;
    }
}

TEST (HarmonyVoices, CinematicKeepsAGoodPreviousNote)
{
    for (const int arrange : {arrangement::asSet, arrangement::cinematic})
    {
        auto r = rig();
        r->params.arrange = arrange;
        r->setVoices ({plus3rd});
        r->sing (60);
        r->sing (57); // A: the third above is C, but E (a fifth above A) is still a good note
        EXPECT_EQ (r->out.note[0], arrange == arrangement::cinematic ? 64 : 60);
    }
}

TEST (HarmonyVoices, MinimalWaitsForANoteToSettle)
{
    auto r = rig();
    r->params.arrange = arrangement::minimal;
    r->setVoices ({plus3rd, plus5th});
    r->sing (60);
    EXPECT_EQ (r->notes (2), (std::vector<int>{-1, -1}));
    EXPECT_FALSE (r->out.active[0]);
    r->sing (60, (int) (0.3 * kTicksPerSecond));
    EXPECT_EQ (r->notes (2), (std::vector<int>{64, 67}));
}

TEST (HarmonyVoices, BusySingingMutesVoicesBeyondTheSecond)
{
    for (const bool gate : {false, true})
    {
        auto r = rig();
        r->params.hBalGate = gate;
        r->setVoices ({plusOct, plusOct, plusOct});
        for (int i = 0; i < 6; ++i)
            r->sing (i % 2 == 0 ? 60 : 62);
        EXPECT_TRUE (r->voices.busy);
        // Gate on: while the note is young every voice rests.
        EXPECT_EQ (r->out.active[0], !gate);
        EXPECT_EQ (r->out.active[1], !gate);
        EXPECT_FALSE (r->out.active[2]);
        EXPECT_EQ (r->out.note[2], -1);

        r->sing (62, (int) (0.15 * kTicksPerSecond)); // the note has lasted 0.15 s, still busy
        EXPECT_TRUE (r->voices.busy);
        EXPECT_TRUE (r->out.active[0] && r->out.active[1]);
        EXPECT_FALSE (r->out.active[2]);

        r->sing (62, 2 * kTicksPerSecond); // the rate has decayed below 3
        EXPECT_FALSE (r->voices.busy);
        EXPECT_TRUE (r->out.active[2]);
        EXPECT_EQ (r->out.note[2], 74);
    }
}

TEST (HarmonyVoices, LeapControlMovesAnOctaveTowardTheLastTarget)
{
    const struct
    {
        int interval;
        double first, second;
        int note;
    } cases[]{
        {plus12th, 41, 54, 61},  // 73 is 13 away from 60; 61 is nearer and still above the sung note
        {minus2Oct, 76, 64, 52}, // 40 is 12 below 52; 52 is still below the sung note
        {plus5th, 60, 72, 79},   // an octave down would cross the sung note
    };
    for (const auto& c : cases)
    {
        auto r = rig (0, 5 /* chromatic */);
        r->setVoices ({c.interval});
        r->sing (c.first);
        r->sing (c.second);
        EXPECT_EQ (r->out.note[0], c.note) << c.first << " -> " << c.second;
    }

    // On a fresh phrase the voice jumps without leap control.
    auto r = rig (0, 5);
    r->setVoices ({plus12th});
    r->sing (41);
    r->in.freshPitch = true;
    r->sing (54);
    EXPECT_EQ (r->out.note[0], 73);
}

TEST (HarmonyVoices, ProvisionalKeyStepsOffUncertainNotes)
{
    const struct
    {
        int uncertain;
        int harmSrcTones; // 0: none, 1: held MIDI keys
        std::initializer_list<int> intervals;
        std::vector<int> notes;
    } cases[]{
        {0, 0, {plus4th}, {65}},
        {1 << 5, 0, {plus4th}, {64}},              // F uncertain: E
        {(1 << 5) | (1 << 4), 0, {plus4th}, {67}}, // F and E: G
        {0xFFF, 0, {plus4th}, {-1}},               // nothing certain: rest
        {1 << 5, 0, {plus3rd, plus4th}, {64, 67}}, // E is taken
        {1 << 5, 1, {plus4th}, {65}},              // MIDI keys are not nudged
    };
    for (const auto& c : cases)
    {
        auto r = rig();
        r->params.keyAuto = true;
        r->in.keyKnown = false;
        r->in.provRoot = 0;
        r->in.provMinor = false;
        r->in.uncertainMask = c.uncertain;
        if (c.harmSrcTones == 1)
        {
            r->params.hMode = harmonyMode::chords;
            r->in.heldMidiNotes = {65, -1, -1, -1, -1, -1, -1, -1};
        }
        r->setVoices (c.intervals);
        r->sing (60);
        EXPECT_EQ (r->notes ((int) c.notes.size()), c.notes) << "uncertain " << c.uncertain;
    }

    // A known key is never nudged.
    auto known = rig();
    known->in.uncertainMask = 1 << 5;
    known->setVoices ({plus4th});
    known->sing (60);
    EXPECT_EQ (known->out.note[0], 65);
}

TEST (HarmonyVoices, OscillatorsGlideToTheTarget)
{
    auto r = rig();
    r->params.hGlide = 30.0f;
    r->params.voices[0].detune = 10.0f;
    r->params.voices[0].drift = 0.0f;
    r->setVoices ({plus3rd, -1});
    r->sing (60);
    auto& v = r->voices.voices[0];
    EXPECT_EQ (v.pitch, 64.0f);
    EXPECT_DOUBLE_EQ (v.saw1.increment, noteIncrement (64.0 - 0.05, kRate));
    EXPECT_DOUBLE_EQ (v.saw2.increment, noteIncrement (64.0 + 0.05, kRate));

    r->sing (62); // target F
    const auto g = 1.0 - std::exp (-32.0 / ((0.030 + 0.002) * kRate));
    EXPECT_NEAR (v.pitch, 64.0 + g, 1e-5);

    // A muted voice fades; its amplitude moves 1 - exp(-32 / (0.08 sr)) of the way per tick.
    const auto before = v.amp;
    r->params.arrange = arrangement::minimal;
    r->sing (62);
    const auto k = 1.0 - std::exp (-32.0 / (0.08 * kRate));
    EXPECT_NEAR (v.amp, before * (1.0 - k), 1e-6);
}
} // namespace
