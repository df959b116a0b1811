// The engine's parameter records: their defaults and the values the engine uses for any field.
#include "dsp/core/PitchClass.h"
#include "dsp/vocoder/EngineParamLimits.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
using ostrel::EngineParams;
using ostrel::Transport;

TEST (EngineParams, RecordDefaults)
{
    // This stops the build when the record changes size, so whoever adds a field is led to the
    // defaults listed here.
    static_assert (sizeof (EngineParams) == 400);
    const EngineParams p;
    EXPECT_EQ (p.bandMode, 0);
    EXPECT_EQ (p.root, 5);
    EXPECT_EQ (p.bands, 24);
    EXPECT_TRUE (p.keyAuto);
    EXPECT_EQ (p.carrier[0], 2);
    EXPECT_EQ (p.carrier[3], 0);
    EXPECT_FLOAT_EQ (p.level[2], 60.0f);
    EXPECT_FLOAT_EQ (p.sens[1], 60.0f);
    EXPECT_EQ (p.seqSteps, 16);
    EXPECT_EQ (p.echoTime, 3);
    EXPECT_EQ (p.era, 1);
    EXPECT_FLOAT_EQ (p.noise, 5.0f);
    EXPECT_FLOAT_EQ (p.hGlide, 30.0f);
    EXPECT_EQ (p.hMode, 1);
    EXPECT_FALSE (p.hBalGate);
    for (const auto& voice : p.voices)
    {
        EXPECT_FALSE (voice.on);
        EXPECT_EQ (voice.interval, 5);
        EXPECT_FLOAT_EQ (voice.level, 80.0f);
        EXPECT_FLOAT_EQ (voice.detune, 8.0f);
        EXPECT_FLOAT_EQ (voice.drift, 20.0f);
    }

    const Transport t;
    EXPECT_DOUBLE_EQ (t.bpm, 120.0);
    EXPECT_EQ (t.beatsPerBar, 4);
    EXPECT_FALSE (t.playing);
}

TEST (EngineParams, OutOfRangeFieldsAreUsedClamped)
{
    // Each row spoils one field with set and reads it back through used. The record itself keeps
    // the raw value; clamping happens only on reading, so code that reads a field directly gets it
    // unclamped.
    const struct
    {
        const char* what;
        std::function<void (EngineParams&)> set;
        std::function<double (const EngineParams&)> used;
        double expected;
    } cases[] {
        { "bands 7", [] (auto& p) { p.bands = 7; }, [] (auto& p) { return ostrel::used::bands (p); }, 8 },
        { "bands 70", [] (auto& p) { p.bands = 70; }, [] (auto& p) { return ostrel::used::bands (p); }, 64 },
        { "scale 9", [] (auto& p) { p.scale = 9; }, [] (auto& p) { return ostrel::used::scale (p); }, 5 },
        { "scale -1", [] (auto& p) { p.scale = -1; }, [] (auto& p) { return ostrel::used::scale (p); }, 0 },
        { "seqSteps 2", [] (auto& p) { p.seqSteps = 2; }, [] (auto& p) { return ostrel::used::seqSteps (p); }, 4 },
        { "seqSteps 40", [] (auto& p) { p.seqSteps = 40; }, [] (auto& p) { return ostrel::used::seqSteps (p); }, 32 },
        { "seqRate 7", [] (auto& p) { p.seqRate = 7; }, [] (auto& p) { return ostrel::used::seqRate (p); }, 3 },
        { "echoTime -3", [] (auto& p) { p.echoTime = -3; }, [] (auto& p) { return ostrel::used::echoTime (p); }, 0 },
        { "carrier 13", [] (auto& p) { p.carrier[1] = 13; }, [] (auto& p) { return ostrel::used::carrier (p, 1); }, 12 },
        { "carrier -4", [] (auto& p) { p.carrier[2] = -4; }, [] (auto& p) { return ostrel::used::carrier (p, 2); }, 0 },
        { "feedback 30", [] (auto& p) { p.feedback = 30; }, [] (auto& p) { return ostrel::used::echoFeedback (p); }, 0.6 },
        { "feedback 95", [] (auto& p) { p.feedback = 95; }, [] (auto& p) { return ostrel::used::echoFeedback (p); }, 0.95 },
    };

    for (const auto& c : cases)
    {
        // A new record for each row keeps every other field at its default.
        EngineParams p;
        c.set (p);
        // Every result is widened to double, which is exact for the integers, so one comparison
        // serves them and the feedback factors.
        EXPECT_NEAR (c.used (p), c.expected, 1e-6) << c.what;
    }
}

TEST (EngineParams, TransportIsUsedClamped)
{
    // Tempo is kept within 30 to 300 and the bar within 1 to 16 beats; 299.5 passes unrounded. A
    // NaN tempo fails every ordered comparison, so a plain two-sided clamp could let it through to
    // the beat clock; it has to come out as 30.
    const struct
    {
        double bpm;
        int beatsPerBar;
        double tempo;
        int bar;
    } cases[] { { 120, 4, 120, 4 },   { 10, 0, 30, 1 },   { 0, -3, 30, 1 },
                { 400, 20, 300, 16 }, { 299.5, 16, 299.5, 16 }, { std::numeric_limits<double>::quiet_NaN(), 7, 30, 7 } };

    for (const auto& c : cases)
    {
        Transport t;
        t.bpm = c.bpm;
        t.beatsPerBar = c.beatsPerBar;
        EXPECT_DOUBLE_EQ (ostrel::used::tempo (t), c.tempo) << c.bpm;
        EXPECT_EQ (ostrel::used::beatsPerBar (t), c.bar) << c.beatsPerBar;
    }
}

TEST (EngineParams, PitchClassStaysInAnOctaveForNegativeNotes)
{
    // In C++ the remainder takes the sign of the note: -13 % 12 is -1, and adding 12 gives 11. The
    // -12 row catches a version that always adds 12 and returns 12 instead of 0. The -121 row
    // catches one that adds a single octave before the remainder: -109 % 12 is still -1.
    const std::pair<int, int> cases[] { { 0, 0 }, { 11, 11 }, { 12, 0 }, { 25, 1 }, { -1, 11 }, { -12, 0 }, { -13, 11 }, { -121, 11 } };
    for (auto [note, pc] : cases)
        EXPECT_EQ (ostrel::pitchClass (note), pc) << note;
}
} // namespace
