// The chunk output stage through the processor: neutral pass-through, natural harmonies, crossfades,
// routing, level matching, the loudness meter, limiter and guard.
#include "tests/support/AudioPathAccess.h"
#include "tests/support/JuceTestEnvironment.h"
#include "tests/support/ProcessorRig.h"
#include "tests/support/SignalTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace
{
using ostrel::test::ProcessorRig;
using ostrel::test::Settings;

// The value depends on channel and index alone, so a test can recompute the expected output as
// voiceSample (ch, i - latency) without storing the input. The 1.7 phase offset keeps the channels
// distinct, so a swap would show. The peak stays near 0.506, below the limiter ceiling tested
// further down.
float voiceSample (int channel, int index)
{
    return 0.5f * std::sin (0.013f * (float) index + 1.7f * (float) channel) + 0.001f * (float) (index % 7);
}

// A steady 220 Hz tone rich in harmonics, the same on both channels; quiet enough to pass the limiter
// with a harmony added.
struct SungTone
{
    // 220 Hz over 4 s is 880 whole periods, so the wrap in operator() joins without a click and
    // runs longer than 4 s stay steady.
    std::vector<float> tone =
        ostrel::test::harmonicTone (220.0, ProcessorRig::samples (4.0), ProcessorRig::rate, 0.2f);
    float operator() (int, int i) const { return tone[(size_t) i % tone.size()]; }
};

// Averages the power of both channels, not their amplitude. Callers take the square root for an
// RMS level or 10 * log10 of a ratio for dB. The range from .. from + count must lie inside both
// vectors.
double meanSquare (const std::vector<float>& left, const std::vector<float>& right, int from, int count)
{
    const auto l = ostrel::test::rms (left.data() + from, count), r = ostrel::test::rms (right.data() + from, count);
    return 0.5 * (l * l + r * r);
}

// The JUCE environment is a fixture member, so it exists before a test body starts and outlives
// every rig that the body creates.
class ChunkOutput : public ::testing::Test
{
protected:
    ostrel::test::JuceTestEnvironment juce;
};

TEST_F (ChunkOutput, NeutralSettingsPassTheInputDelayedByTheReportedLatency)
{
    const struct
    {
        const char* what;
        Settings settings;
        int latency;
        // Zero asks for bit-exact output, so a gain that is merely very close to 1 would fail. The
        // 0.0005 dB case shows this: applied as a factor it would be about 1.00006, yet the
        // samples must come through unchanged.
        float tolerance = 0.0f;
    } cases[] {
        { "defaults", {}, 1536 },
        { "a voice on without a harmony to sing", { { "v3On", 1 } }, 1536 },
        { "fixed latency", { { "fixedLat", 1 } }, 240 + 1296 + 1672 },
        // The grain shifter rebuilds the (unvoiced) lead from overlapping grains: equal up to rounding.
        { "tune keeping formants", { { "pitchOn", 1 } }, 240 + 1296 + 1672, 1.0e-6f },
        { "bypassed", { { "bypass", 1 }, { "v0On", 1 } }, 1536 },
        { "output gain within a thousandth of a dB", { { "outGain", 0.0005f } }, 1536 },
    };
    for (const auto& c : cases)
    {
        ProcessorRig rig (c.settings);
        // The latency is asserted before anything runs because the sample comparison below shifts
        // its reference by it. The largest value, 240 + 1296 + 1672 = 3208, still leaves 5792 of
        // the 9000 samples to compare with real signal.
        ASSERT_EQ (rig.processor->getLatencySamples(), c.latency) << c.what;
        constexpr int total = 9000;
        rig.run (total, voiceSample);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < total; ++i)
                ASSERT_NEAR (rig.out[ch][(size_t) i], i < c.latency ? 0.0f : voiceSample (ch, i - c.latency), c.tolerance)
                    << c.what << ", channel " << ch << ", sample " << i;
    }
}

TEST_F (ChunkOutput, HarmoniesSingAtTheirTargetPitchAndPanByTheEqualPowerLaw)
{
    const struct
    {
        const char* what;
        int voice, singer;
        float shift, pan, detune;
    } cases[] {
        { "Synthetic +3rd", 0, 3, 4.0f, -50.0f, 8.0f },
        { "Synthetic +5th", 1, 3, 7.0f, 30.0f, 8.0f },
        { "Synthetic -oct", 2, 3, -12.0f, 100.0f, 8.0f },
        { "Classic +3rd keeps half its detune, upward on an odd voice", 1, 0, 4.0f, 0.0f, 20.0f },
    };
    const SungTone tone;
    for (const auto& c : cases)
    {
        const auto id = "v" + juce::String (c.voice);
        ProcessorRig rig ({ { "wetSolo", 1 }, { "hBal", 0 }, { "singer", (float) c.singer } });
        // The strings made by id + "On" and the like are temporaries that live until the end of
        // this statement, so their raw pointers may be used inside the call but must not be kept
        // in a variable.
        rig.set ({ { (id + "On").toRawUTF8(), 1 }, { (id + "Pan").toRawUTF8(), c.pan },
                   { (id + "Det").toRawUTF8(), c.detune }, { (id + "Lvl").toRawUTF8(), 100 } });
        rig.streams.pitchHz = 220.0f;
        rig.streams.shifts[(size_t) c.voice] = c.shift;
        rig.run (ProcessorRig::samples (1.6), tone);

        // The first 0.6 s is skipped so that latency and onset do not enter the measurement.
        // Together with the 1.0 s window this uses up exactly the 1.6 s that were run.
        const auto from = ProcessorRig::samples (0.6), count = ProcessorRig::samples (1.0);
        // Singer 3 is expected to ignore the detune. For the Classic case, 0.5 * 20 gives 10
        // cents, so the target is 220 * 2^(4.1 / 12), about 278.8 Hz, and the drift allows 1 cent
        // of wobble on top of the 0.3 cent measuring margin.
        const auto detuneCents = c.singer == 3 ? 0.0 : 0.5 * c.detune;
        const auto wobbleCents = c.singer == 3 ? 0.0 : 20.0 / 100.0 * 5.0; // default drift
        const auto expected = 220.0 * std::exp2 ((c.shift + detuneCents / 100.0) / 12.0);
        std::vector<float> mono ((size_t) count);
        // Summing the channels keeps the pitch measurable at any pan; at pan 100 the left channel
        // alone would hold nothing.
        for (int i = 0; i < count; ++i)
            mono[(size_t) i] = rig.out[0][(size_t) (from + i)] + rig.out[1][(size_t) (from + i)];
        // The search covers roughly 50 cents either side of the target, which is narrow enough to
        // exclude a neighbouring semitone and the 220 Hz lead.
        const auto measured = ostrel::test::peakFrequency (mono.data(), count, ProcessorRig::rate, expected * 0.97,
                                                           expected * 1.03);
        EXPECT_NEAR (ostrel::test::centsBetween (measured, expected), 0.0, wobbleCents + 0.3) << c.what;

        const auto l = ostrel::test::rms (rig.out[0].data() + from, count);
        const auto r = ostrel::test::rms (rig.out[1].data() + from, count);
        // Maps pan -100 .. 100 to 0 .. pi/2. With left = cos and right = sin of this angle, atan2
        // (r, l) recovers it whatever the level. Pan -50 gives pi/8, pan 0 gives pi/4 and pan 100
        // gives pi/2.
        const auto angle = (c.pan / 100.0 + 1.0) * std::numbers::pi / 4.0;
        // The angle means nothing on a nearly silent bus, so a missing harmony has to stop the
        // test here.
        ASSERT_GT (std::hypot (l, r), 0.02) << c.what;
        EXPECT_NEAR (std::atan2 (r, l), angle, 1.0e-3) << c.what;

        // Once the voice is off the bus falls silent and the renderer idles.
        rig.set ({ { (id + "On").toRawUTF8(), 0 } });
        rig.run (ProcessorRig::samples (1.2), tone);
        // rig.out grows with each run, so the tail is counted back from its end. The first second
        // after switching off is left for the voice to die away.
        const auto tail = (int) rig.out[0].size() - ProcessorRig::samples (0.2);
        EXPECT_LT (std::sqrt (meanSquare (rig.out[0], rig.out[1], tail, ProcessorRig::samples (0.2))), 1.0e-6)
            << c.what;
        EXPECT_TRUE (internals (*rig.processor).naturalHarmony.isIdle()) << c.what;
    }
}

TEST_F (ChunkOutput, VoiceLevelAndMixScaleTheHarmonies)
{
    const SungTone tone;
    // Builds a new rig for each call, so no smoothing or level state carries over between the
    // compared settings. Only the second half of the run is measured.
    const auto harmonyLevel = [&] (const Settings& settings)
    {
        ProcessorRig rig ({ { "wetSolo", 1 }, { "v0On", 1 } });
        rig.set (settings);
        rig.streams.pitchHz = 220.0f;
        rig.streams.shifts[0] = 7.0f;
        rig.run (ProcessorRig::samples (1.0), tone);
        return std::sqrt (meanSquare (rig.out[0], rig.out[1], ProcessorRig::samples (0.5), ProcessorRig::samples (0.5)));
    };
    const auto full = harmonyLevel ({ { "v0Lvl", 100 } });
    EXPECT_NEAR (harmonyLevel ({ { "v0Lvl", 50 } }) / full, 0.5, 1.0e-3);
    // -6.0206 dB is a factor of 0.5, so halving the input must halve the harmony just as halving
    // the voice level does.
    EXPECT_NEAR (harmonyLevel ({ { "v0Lvl", 100 }, { "inGain", -6.0206f } }) / full, 0.5, 0.01);

    // Without wet solo the mix sets the harmony weight.
    ProcessorRig rig ({ { "v0On", 1 }, { "v0Lvl", 100 }, { "mix", 40 } });
    rig.streams.pitchHz = 220.0f;
    rig.streams.shifts[0] = 7.0f;
    rig.run (512, tone);
    // Reads one entry of the gain buffer left by the last run: mix 40 must become a weight of 0.4.
    EXPECT_NEAR (internals (*rig.processor).harmonyGain[100], 0.4f, 1.0e-6);
}

TEST_F (ChunkOutput, ModeCrossfadeTakes30msAndTheAlignmentFollowsIt)
{
    // At 48 kHz the 30 ms mode fade lasts 1440 samples and the 15 ms alignment fade 720. Seven
    // chunks of 200 reach 1400, just short of the end; the eighth contains sample 1440, and the
    // alignment then fades over that whole chunk, giving 1 - 200 / 720. By 2200 it would have
    // moved 800 / 720, so it rests at 0.
    const struct
    {
        const char* what;
        Settings settings, change;
        float modeAt1400, modeAt1600, alignAt1600, alignAt2200;
    } cases[] {
        // The alignment leaves only in the chunk where the mode crossfade completes, then takes 15 ms.
        { "to the vocoder", {}, { { "engMode", 1 } }, 1400.0f / 1440.0f, 1, 1.0f - 200.0f / 720.0f, 0 },
        { "to the vocoder, fixed latency", { { "fixedLat", 1 } }, { { "engMode", 1 } }, 1400.0f / 1440.0f, 1, 1, 1 },
        { "back to real voices", { { "engMode", 1 } }, { { "engMode", 0 } }, 40.0f / 1440.0f, 0, 1, 1 },
    };
    for (const auto& c : cases)
    {
        ProcessorRig rig (c.settings, 200);
        rig.set (c.change);
        rig.run (1400, voiceSample);
        EXPECT_NEAR (internals (*rig.processor).modeMix, c.modeAt1400, 1.0e-4) << c.what;
        // Holds for all three cases: leaving real voices, the alignment has not started to move,
        // and coming back it is already complete although the mode fade still has 40 samples to
        // go.
        EXPECT_EQ (internals (*rig.processor).alignMix, 1.0f) << c.what;
        rig.run (200, voiceSample);
        EXPECT_EQ (internals (*rig.processor).modeMix, c.modeAt1600) << c.what;
        EXPECT_NEAR (internals (*rig.processor).alignMix, c.alignAt1600, 1.0e-3) << c.what;
        rig.run (600, voiceSample);
        EXPECT_EQ (internals (*rig.processor).alignMix, c.alignAt2200) << c.what;
    }
}

TEST_F (ChunkOutput, HarmoniesOnlyRoutesTheSpaceEffectsToTheHarmonyBus)
{
    ostrel::FxParams all;
    all.toneOn = all.dblOn = all.choOn = all.wdOn = all.dlyOn = all.rvbOn = all.level.on = true;
    all.rvbSize = 80.0f;
    // The flags promote to int, so the sum counts how many of the seven effects are switched on.
    const auto on = [] (const ostrel::FxParams& p)
    { return p.toneOn + p.dblOn + p.choOn + p.wdOn + p.dlyOn + p.rvbOn + p.level.on; };

    const auto harmoniesOnly = routeChainRecords (all, true);
    EXPECT_EQ (on (harmoniesOnly.wholeMix), 0);
    EXPECT_EQ (on (harmoniesOnly.harmony), 7);
    const auto everything = routeChainRecords (all, false);
    EXPECT_EQ (on (everything.wholeMix), 7);
    EXPECT_EQ (on (everything.harmony), 0);
    // The record that is switched off still carries its settings; routing clears the on flags but
    // leaves values such as the reverb size alone.
    EXPECT_EQ (everything.harmony.rvbSize, 80.0f);

    // "Harmonies only" holds in "Real voices" alone.
    for (auto [mode, harmonyChain] : { std::pair { 0.0f, true }, std::pair { 1.0f, false } })
    {
        // fxTarget 1 asks for harmonies only in both passes. With engMode 1 the request has no
        // effect and the reverb must land in the whole-mix record.
        ProcessorRig rig ({ { "fxTarget", 1 }, { "rvbOn", 1 }, { "engMode", mode } });
        rig.run (256, voiceSample);
        EXPECT_EQ (internals (*rig.processor).chainRecords.harmony.rvbOn, harmonyChain) << mode;
        EXPECT_EQ (internals (*rig.processor).chainRecords.wholeMix.rvbOn, ! harmonyChain) << mode;
    }
}

TEST_F (ChunkOutput, WetSoloKeepsTheLevelOfTheFullMix)
{
    const SungTone tone;
    ProcessorRig rig ({ { "v0On", 1 }, { "v0Lvl", 50 }, { "hBal", 0 }, { "singer", 2 } }); // a steady "Studio" voice
    rig.streams.pitchHz = 220.0f;
    rig.streams.shifts[0] = 6.0f; // a tritone: no slow beating between the partials of lead and harmony
    const auto window = ProcessorRig::samples (0.5);
    // Reads the size of rig.out at each call, so it measures the newest 0.5 s after whichever run
    // came last.
    const auto levelOfLast = [&]
    { return meanSquare (rig.out[0], rig.out[1], (int) rig.out[0].size() - window, window); };

    // The reference follows the full mix with a 3 s time constant.
    rig.run (ProcessorRig::samples (12.0), tone);
    // 12 s is four time constants, which leaves e^-4, about 1.8 %, of the starting error. That is
    // roughly 0.08 dB and fits inside the 0.2 dB allowed after soloing.
    const auto fullMix = levelOfLast();
    EXPECT_EQ (internals (*rig.processor).soloGain, 1.0);

    rig.set ({ { "wetSolo", 1 } });
    rig.run (ProcessorRig::samples (1.5), tone);
    EXPECT_NEAR (10.0 * std::log10 (levelOfLast() / fullMix), 0.0, 0.2);
    EXPECT_GT (rig.processor->published().soloDb.load(), 3.0f); // the quiet harmonies alone are lifted

    rig.set ({ { "wetSolo", 0 } });
    rig.run (ProcessorRig::samples (1.5), tone);
    // The comparison is exact, so the gain has to land on 1 rather than only approach it; the
    // published value must likewise read exactly 0 dB.
    EXPECT_EQ (internals (*rig.processor).soloGain, 1.0);
    EXPECT_EQ (rig.processor->published().soloDb.load(), 0.0f);
    EXPECT_NEAR (10.0 * std::log10 (levelOfLast() / fullMix), 0.0, 0.05);
}

TEST_F (ChunkOutput, EyesOffCompareMatchesTheOutputToTheDryLevel)
{
    ProcessorRig rig ({ { "outGain", -9.0f } });
    // Both requests are set before the first run, so the matching works from the start of the
    // signal.
    rig.processor->requests().eoOn = true;
    rig.processor->requests().eoFresh = true;
    rig.run (ProcessorRig::samples (2.0), voiceSample);

    const auto window = ProcessorRig::samples (0.3);
    // Despite its name this is the first sample of the measuring window, which reaches to the end
    // of the output.
    const auto end = (int) rig.out[0].size() - window;
    double dry = 0.0;
    for (int i = end; i < end + window; ++i)
        for (int ch = 0; ch < 2; ++ch)
            dry += std::pow (voiceSample (ch, i - 1536), 2.0f) / (2.0 * window);
    EXPECT_NEAR (10.0 * std::log10 (meanSquare (rig.out[0], rig.out[1], end, window) / dry), 0.0, 0.2);
    // The match has to undo the output gain of -9 dB, hence a published gain of about +9 dB.
    EXPECT_NEAR (rig.processor->published().eoDb.load(), 9.0f, 0.2f);

    // Switched off, the gain returns to exactly 1 and the output gain counts again.
    rig.processor->requests().eoOn = false;
    rig.run (ProcessorRig::samples (1.5), voiceSample);
    EXPECT_EQ (internals (*rig.processor).eoGain, 1.0);
    EXPECT_EQ (internals (*rig.processor).eoCount, 0);
    EXPECT_NEAR (10.0 * std::log10 (meanSquare (rig.out[0], rig.out[1], (int) rig.out[0].size() - window, window) / dry),
                 -9.0, 0.2);
}

TEST_F (ChunkOutput, LoudnessMeterCountsTheHarmoniesOfTheRequestedSlot)
{
    const SungTone tone;
    ProcessorRig rig ({ { "wetSolo", 1 } });
    auto& p = *rig.processor;
    rig.streams.pitchHz = 220.0f;
    rig.streams.shifts[0] = 4.0f;

    // Nothing counts before a slot is asked for, or while the harmonies are silent.
    rig.run (ProcessorRig::samples (0.2), tone);
    EXPECT_EQ (p.published().measSlot.load(), -1);
    p.requests().measSlotRequest = 2;
    rig.run (ProcessorRig::samples (0.2), tone);
    EXPECT_EQ (p.published().measSlot.load(), 2);
    // -100 dB together with 0 s is the reading for a slot that has counted nothing yet.
    EXPECT_EQ (p.published().measDb.load(), -100.0f);
    EXPECT_EQ (p.published().measSec.load(), 0.0f);

    // With wet solo the output is the harmony bus itself.
    rig.set ({ { "v0On", 1 } });
    rig.run (ProcessorRig::samples (1.0), tone);
    const auto counted = p.published().measSec.load();
    // Slightly less than the full second is expected, because the silent stretch before the
    // harmony sounds is not counted.
    EXPECT_GT (counted, 0.9f);
    EXPECT_LE (counted, 1.0f);
    // The harmony sounds until the end of the run, so the counted time is laid back from the last
    // sample to find the stretch that the meter saw.
    const auto measuredFrom = (int) rig.out[0].size() - ProcessorRig::samples (counted);
    const auto expectedDb = 10.0 * std::log10 (meanSquare (rig.out[0], rig.out[1], measuredFrom,
                                                           ProcessorRig::samples (counted)));
    EXPECT_NEAR (p.published().measDb.load(), expectedDb, 0.3);

    // A new slot restarts the measurement; -1 stops it.
    p.requests().measSlotRequest = 3;
    rig.run (256, tone);
    EXPECT_EQ (p.published().measSlot.load(), 3);
    // 256 samples last about 0.005 s, so a value under 0.01 s shows that the second counted for
    // the previous slot was dropped.
    EXPECT_LT (p.published().measSec.load(), 0.01f);
    p.requests().measSlotRequest = -1;
    rig.run (ProcessorRig::samples (0.2), tone);
    EXPECT_EQ (p.published().measSlot.load(), -1);
    EXPECT_EQ (p.published().measDb.load(), -100.0f);
    EXPECT_EQ (p.published().measSec.load(), 0.0f);
}

TEST_F (ChunkOutput, LimiterHoldsTheCeilingAndReleasesIn60ms)
{
    // Full scale lifted by 6 dB never passes the ceiling.
    ProcessorRig loud ({ { "outGain", 6.0f } });
    loud.run (ProcessorRig::samples (0.5), [] (int, int i) { return std::sin (0.05f * (float) i); });
    float peak = 0.0f;
    for (const auto& channel : loud.out)
        for (auto x : channel)
            peak = std::max (peak, std::abs (x));
    EXPECT_LE (peak, 0.96605f * (1.0f + 1.0e-6f));
    // The lower bound shows that the limiter really works at its ceiling and that the first check
    // does not pass on a signal that is simply too quiet.
    EXPECT_GT (peak, 0.96f);
    // 6 dB is a factor of 1.99526 and the ceiling lies at -0.3 dB, so the deepest reduction is
    // -6.3 dB. The exchange reads the value and clears it in one step; no audio runs afterwards,
    // so it must still be 0 on the next line.
    EXPECT_NEAR (loud.processor->published().ceilDb.exchange (0.0f), 20.0 * std::log10 (0.96605 / 1.99526), 0.01);
    EXPECT_EQ (loud.processor->published().ceilDb.load(), 0.0f);

    // A constant full-scale output settles at the ceiling; a quieter one releases with the 60 ms coefficient.
    ProcessorRig rig ({ { "v0On", 1 } });
    constexpr int change = 9600;
    rig.run (change + 1536 + 30000, [] (int, int i) { return i < change ? 1.0f : 0.5f; });
    // The last sample before the change index still comes from full-scale input, as the output
    // lags by 1536 samples.
    EXPECT_FLOAT_EQ (rig.out[0][change - 1], 0.96605f);
    // The reading is still -0.3 dB long after the signal became quieter, so it holds the deepest
    // reduction until someone clears it.
    EXPECT_NEAR (rig.processor->published().ceilDb.load(), -0.3, 0.01);

    // 2880 samples are one 60 ms time constant. The missing gain of 0.03395 has then shrunk by a
    // factor of e to about 0.0125, so the 0.5 input comes out near 0.4938.
    const auto released = change + 1536 + 2880;
    const auto expected = 0.5 * (1.0 - (1.0 - 0.96605) * std::exp (-2880.0 / 2880.0));
    EXPECT_NEAR (rig.out[1][(size_t) released - 1], expected, 2.0e-4);
    EXPECT_EQ (rig.out[0].back(), 0.5f);
    // After about ten time constants a pure exponential would still be around 1e-6 short. Exactly
    // 1.0 requires the gain to snap to its end value.
    EXPECT_EQ (internals (*rig.processor).limiterGain, 1.0);
}

TEST_F (ChunkOutput, GuardMutesResetsAndFadesBackIn)
{
    ProcessorRig rig;
    auto& p = *rig.processor;
    constexpr int firstSpike = 5000, secondSpike = 9000; // the second arrives during the mute
    const auto input = [] (int ch, int i) { return i == firstSpike || i == secondSpike ? 16.0f : voiceSample (ch, i); };
    rig.run (30000, input);

    // The second spike prolongs the running mute but is not counted as another event.
    EXPECT_EQ (p.published().guardCount.load(), 1);
    // The chunk holding the second spike restarts the 0.25 s mute: 12000 samples after its end.
    const auto mutedFrom = (firstSpike + 1536) / 256 * 256;
    // The mute works in whole chunks of 256. The first spike leaves at 6536, so its chunk is
    // silent from 6400. The second leaves at 10536, in the chunk ending at 10752; 12000 samples
    // round up to 47 chunks, so the fade starts at 22784 and takes 960 samples, or 20 ms.
    const auto fadeFrom = (secondSpike + 1536) / 256 * 256 + 256 + 47 * 256;
    for (int i = 0; i < 30000; ++i)
    {
        const auto dry = voiceSample (0, i - 1536);
        if (i < mutedFrom)
            ASSERT_EQ (rig.out[0][(size_t) i], i < 1536 ? 0.0f : dry) << i;
        else if (i < fadeFrom)
            ASSERT_EQ (rig.out[0][(size_t) i], 0.0f) << i;
        else
            ASSERT_NEAR (rig.out[0][(size_t) i], dry * std::min (1.0f, (float) (i - fadeFrom + 1) / 960.0f), 1.0e-5)
                << i;
    }
    EXPECT_EQ (internals (p).muteCountdown, 0);
    EXPECT_EQ (internals (p).fadeInGain, 1.0f);
}

TEST_F (ChunkOutput, NonFiniteOrHugeInputNeverReachesTheOutput)
{
    for (const auto& settings : { Settings {}, Settings { { "v0On", 1 }, { "outGain", 6 } } })
        for (float bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0e30f })
        {
            // A new rig for each bad value, so that state damaged by one cannot hide or cause a
            // failure with the next. The -1.0e30 input is finite, so a test for NaN and infinity
            // alone would not catch it.
            ProcessorRig rig (settings);
            rig.streams.pitchHz = 220.0f;
            rig.streams.shifts[0] = 4.0f;
            rig.run (ProcessorRig::samples (0.5), [bad] (int ch, int i) { return i % 1000 == 500 ? bad : voiceSample (ch, i); });
            for (const auto& channel : rig.out)
                for (auto x : channel)
                    ASSERT_TRUE (std::isfinite (x) && std::abs (x) <= 15.85f) << bad << " " << settings.size();
        }
}

TEST_F (ChunkOutput, TheLeadChainSoftClipsOnlyWhileTheLeadEffectsRun)
{
    ProcessorRig rig;
    auto& p = *rig.processor;
    // Calls the chain directly on four samples without running the rig, and sets the idle flag by
    // hand so that each combination of bus and effect state can be checked alone.
    const auto chain = [&p] (bool lead, bool leadEffectsIdle)
    {
        std::vector<float> left { 3.0f, -5.0f, 1.5f, std::numeric_limits<float>::quiet_NaN() }, right (4, 2.5f);
        internals (p).vocalFx.idle = leadEffectsIdle;
        internals (p).runChain (left.data(), right.data(), 4, lead, lead ? internals (p).spaceLead : internals (p).spaceHarmony);
        return std::pair { left, right };
    };

    const auto [clippedL, clippedR] = chain (true, false);
    // Up to 2.0 the curve is the identity; above that it follows 2 + 0.2 * tanh ((|x| - 2) / 0.2)
    // with the sign kept. An input of 3 gives tanh (5), -5 gives tanh (15) and 2.5 gives tanh
    // (2.5), so the result stays within 2.2.
    EXPECT_FLOAT_EQ (clippedL[0], 2.0f + 0.2f * std::tanh (5.0f));
    EXPECT_FLOAT_EQ (clippedL[1], -2.0f - 0.2f * std::tanh (15.0f));
    EXPECT_EQ (clippedL[2], 1.5f);
    // The clipping path also replaces NaN with silence.
    EXPECT_EQ (clippedL[3], 0.0f);
    EXPECT_FLOAT_EQ (clippedR[0], 2.0f + 0.2f * std::tanh (2.5f));

    for (auto [lead, idle] : { std::pair { true, true }, std::pair { false, false } })
    {
        const auto [left, right] = chain (lead, idle);
        // Values above 2.0 come through untouched on the lead bus with idle effects, and on the
        // harmony bus even when the effects are not idle.
        EXPECT_EQ (left[0], 3.0f) << lead;
        EXPECT_EQ (right[0], 2.5f) << lead;
    }
}
} // namespace
