// The tune stage: key correction maths, the two pitch shifters, correction, in-key shift, the fixed
// latency and the crossfades between them.
#include "dsp/core/DspMath.h"
#include "dsp/fx/lead/KeyCorrection.h"
#include "tests/support/LeadFxHarness.h"
#include "tests/support/SignalTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace
{
using ostrel::test::LeadFxHarness;

constexpr double kRate = 48000.0;
constexpr int kMajor = 1, kMinor = 0, kPentatonic = 3, kChromatic = 5;

double hzOf (double note)
{
    return 440.0 * std::exp2 ((note - 69.0) / 12.0);
}

// The last part of a signal, where the shifters have settled.
double settledPitch (const std::vector<float>& y, double low, double high, int length = 16384)
{
    return ostrel::test::peakFrequency (y.data() + y.size() - (size_t) length, length, kRate, low, high);
}

enum class Shifter
{
    grain,
    twoTap
};

const char* nameOf (Shifter s)
{
    return s == Shifter::grain ? "grain" : "two-tap";
}

void useShifter (LeadFxHarness& lead, Shifter s)
{
    lead.params.pitchOn = true;
    lead.params.pitchKeep = s == Shifter::grain;
    lead.params.pitchMix = 100.0f;
    lead.params.pitchTune = 0.0f;
}

TEST (KeyCorrection, CorrectionToTheNearestScaleNote)
{
    const struct
    {
        float note;
        int root, scale;
        float correction;
    } cases[]{
        {60.5f, 0, kMajor, -0.5f}, // nearest in-scale note 60
        {61.0f, 0, kMajor, -1.0f}, // 60 and 62 equally near: the lower wins
        {64.2f, 0, kMajor, -0.2f}, // already in the scale
        {66.0f, 0, kMajor, -1.0f}, // F# between F and G
        {61.0f, 0, kMinor, -1.0f}, // C minor: C# goes to C
        {63.4f, 0, kPentatonic, -0.4f},
        {61.7f, 0, kPentatonic, 1.3f}, // 60 and 63 are in: 63 is nearer
        {61.3f, 0, kChromatic, -0.3f}, // every semitone of the chromatic row is a member
        {66.6f, 0, kChromatic, 0.4f},
        {61.0f, 1, kMajor, 0.0f},   // C# major
        {61.0f, -11, kMajor, 0.0f}, // the same root given below 0
        {71.0f, 0, -4, -1.0f},      // scale below 0: minor
        {66.0f, 0, 9, 0.0f},        // scale above 5: chromatic
    };
    for (const auto& c : cases)
        EXPECT_NEAR (ostrel::correctionTo (c.note, c.root, c.scale), c.correction, 1.0e-5f)
            << c.note << " root " << c.root << " scale " << c.scale;
}

TEST (KeyCorrection, InKeyShiftKeepsTheShiftedNoteInTheScale)
{
    const struct
    {
        float note, shift;
        int root, scale;
        float result;
    } cases[]{
        {64.0f, 3.0f, 0, kMajor, 3.0f},   // E + 3 = G
        {64.0f, 4.0f, 0, kMajor, 3.0f},   // E + 4 = G#: one semitone smaller
        {60.0f, 4.0f, 0, kMajor, 4.0f},   // C + 4 = E
        {60.0f, -4.0f, 0, kMajor, -3.0f}, // C - 4 = G#: toward the smaller interval, A
        {62.0f, 3.0f, 0, kMajor, 3.0f},   // D + 3 = F
        {62.0f, 4.0f, 0, kMajor, 3.0f},   // D + 4 = F#
        {64.0f, 12.0f, 0, kMajor, 12.0f}, // octaves come back unchanged
        {64.0f, -12.0f, 0, kMajor, -12.0f},
        {61.0f, 4.0f, 0, kMajor, 4.0f},      // a sung note outside the scale keeps its shift
        {60.0f, 6.6f, 0, kMajor, 7.0f},      // rounded to whole semitones first
        {63.0f, 4.0f, 0, kMinor, 4.0f},      // Eb + 4 = G in C minor
        {60.0f, 1.0f, 0, kPentatonic, 0.0f}, // C + 1 = C#: one smaller, back to C
        {60.0f, 2.0f, 0, kPentatonic, 3.0f}, // C + 2 = D: C# is out too, Eb is one larger
        {61.0f, 1.0f, 0, kChromatic, 1.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ (ostrel::inKeyShift (c.note, c.shift, c.root, c.scale), c.result)
            << c.note << " + " << c.shift << " scale " << c.scale;
}

TEST (TuneStage, ShiftsAHarmonicToneToTheTargetPitch)
{
    constexpr double f0 = 220.0;
    const auto tone = ostrel::test::harmonicTone (f0, (int) kRate, kRate);
    const std::vector<float> pitch (tone.size(), (float) f0);

    for (const auto shifter : {Shifter::grain, Shifter::twoTap})
        for (const auto semitones : {12.0f, -12.0f, 7.0f, -7.0f})
        {
            LeadFxHarness lead;
            useShifter (lead, shifter);
            lead.params.pitchSt = semitones;
            lead.fx.heldPitch = (float) f0;
            const auto y = lead.run (tone, pitch);

            const auto target = f0 * std::exp2 (semitones / 12.0);
            const auto found = settledPitch (y, target * 0.94, target * 1.06);
            EXPECT_NEAR (ostrel::test::centsBetween (found, target), 0.0, 5.0) << nameOf (shifter) << " " << semitones;

            const auto tail = y.data() + y.size() - 16384;
            const auto atTarget = ostrel::test::amplitudeAt (tail, 16384, kRate, target);
            EXPECT_GT (atTarget, 0.05) << nameOf (shifter) << " " << semitones;
            // The sung fundamental is gone (it is no harmonic of the shifted tone, except an octave down).
            if (semitones > -12.0f)
            {
                EXPECT_LT (ostrel::test::amplitudeAt (tail, 16384, kRate, f0), 0.1 * atTarget)
                    << nameOf (shifter) << " " << semitones;
            }
        }
}

// A harmonic tone that holds one note and then another, with its pitch track.
struct SungNotes
{
    std::vector<float> tone, pitch;

    SungNotes (double firstNote, double secondNote, double secondFrom, double seconds)
    {
        pitch.resize ((size_t) (seconds * kRate));
        for (size_t i = 0; i < pitch.size(); ++i)
            pitch[i] = (float) hzOf ((double) i < secondFrom * kRate ? firstNote : secondNote);
        tone = ostrel::test::harmonicToneAlong (pitch, kRate);
    }
};

double centsAround (const std::vector<float>& y, double from, double length, double expected)
{
    const auto start = (size_t) (from * kRate);
    const auto found =
        ostrel::test::peakFrequency (y.data() + start, (int) (length * kRate), kRate, expected * 0.9, expected * 1.1);
    return ostrel::test::centsBetween (found, expected);
}

LeadFxHarness& inCMajor (LeadFxHarness& lead)
{
    lead.fx.keyRoot = 0;
    lead.fx.keyScale = kMajor;
    return lead;
}

TEST (TuneStage, CorrectionPullsAnOffKeyNoteToTheScaleAtTheRetuneSpeed)
{
    // C4, then 40 cents sharp of it while still singing: corrected back to C4 in C major.
    const SungNotes sung (60.0, 60.4, 0.5, 1.6);
    const auto target = hzOf (60.0);
    for (const auto shifter : {Shifter::grain, Shifter::twoTap})
    {
        // The grain shifter's output is late by its latency.
        LeadFxHarness probe;
        const auto late = shifter == Shifter::grain ? probe.fx.shifterLatency / kRate : 0.0;
        const auto step = 0.5 + late;

        for (const auto speedMs : {0.0f, 150.0f})
        {
            LeadFxHarness lead;
            useShifter (inCMajor (lead), shifter);
            lead.params.pitchTune = 100.0f;
            lead.params.pitchSpeed = speedMs;
            const auto y = lead.run (sung.tone, sung.pitch);

            const auto justAfter = centsAround (y, step + 0.02, 0.06, target);
            if (speedMs > 0.0f)
                EXPECT_GT (justAfter, 10.0) << nameOf (shifter) << " still on its way";
            else
                EXPECT_NEAR (justAfter, 0.0, 2.0) << nameOf (shifter) << " at once";
            EXPECT_NEAR (centsAround (y, step + 0.7, 0.3, target), 0.0, 2.0) << nameOf (shifter) << " " << speedMs;
        }

        // Half the amount corrects half the distance.
        LeadFxHarness half;
        useShifter (inCMajor (half), shifter);
        half.params.pitchTune = 50.0f;
        half.params.pitchSpeed = 0.0f;
        const auto y = half.run (sung.tone, sung.pitch);
        EXPECT_NEAR (centsAround (y, step + 0.7, 0.3, target), 20.0, 2.0) << nameOf (shifter);
    }
}

TEST (TuneStage, InKeyShiftMovesTheIntervalIntoTheScale)
{
    // E4 up a major third would be G#4; in C major the shift becomes a minor third, to G4.
    const SungNotes sung (64.0, 64.0, 0.0, 1.0);
    for (const auto shifter : {Shifter::grain, Shifter::twoTap})
        for (const auto inKey : {false, true})
        {
            LeadFxHarness lead;
            useShifter (lead, shifter);
            lead.params.pitchSt = 4.0f;
            lead.params.pitchInKey = inKey;
            inCMajor (lead);
            const auto y = lead.run (sung.tone, sung.pitch);
            const auto expected = hzOf (inKey ? 67.0 : 68.0);
            EXPECT_NEAR (ostrel::test::centsBetween (settledPitch (y, expected * 0.97, expected * 1.03), expected), 0.0,
                         4.0)
                << nameOf (shifter) << " in key " << inKey;
        }
}
TEST (TuneStage, KeptFormantsStayWhileTheTwoTapShifterMovesThem)
{
    // A 220 Hz voice with one formant at 1100 Hz, shifted up a fifth: the strongest harmonic of the
    // result is the one nearest the formant (the third, 989 Hz) when formants are kept; the two-tap
    // shifter moves the formant up with the pitch (to 1648 Hz, the fifth harmonic). A formant offset
    // moves it on its own.
    constexpr double f0 = 220.0, formant = 1100.0;
    const auto n = (size_t) kRate;
    std::vector<float> voice (n);
    for (size_t i = 0; i < n; ++i)
    {
        double sum = 0.0;
        for (int h = 1; h <= 20; ++h)
        {
            const auto distance = (h * f0 - formant) / 150.0;
            sum += std::sin (2.0 * std::numbers::pi * h * f0 * (double) i / kRate) / (1.0 + distance * distance);
        }
        voice[i] = 0.3f * (float) sum;
    }
    const std::vector<float> pitch (n, (float) f0);

    const struct
    {
        Shifter shifter;
        float formantOffset;
        int strongest;
    } cases[]{{Shifter::grain, 0.0f, 3}, {Shifter::twoTap, 0.0f, 5}, {Shifter::grain, 7.0f, 5}};
    for (const auto& c : cases)
    {
        LeadFxHarness lead;
        useShifter (lead, c.shifter);
        lead.params.pitchSt = 7.0f;
        lead.params.pitchFmt = c.formantOffset;
        const auto y = lead.run (voice, pitch);

        const auto shifted = f0 * std::exp2 (7.0 / 12.0);
        int strongest = 0;
        double strongestAmplitude = 0.0;
        for (int h = 1; h <= 10; ++h)
            if (const auto a = ostrel::test::amplitudeAt (y.data() + n - 16384, 16384, kRate, h * shifted);
                a > strongestAmplitude)
            {
                strongest = h;
                strongestAmplitude = a;
            }
        EXPECT_EQ (strongest, c.strongest) << nameOf (c.shifter) << " formant " << c.formantOffset;
    }
}

// White noise, the same every run.
std::vector<float> noise (int n, unsigned seed = 7)
{
    std::minstd_rand random (seed);
    std::uniform_real_distribution<float> uniform (-0.5f, 0.5f);
    std::vector<float> x ((size_t) n);
    for (auto& v : x)
        v = uniform (random);
    return x;
}

TEST (TuneStage, FixedLatencyDelaysTheLeadByExactlyTheShifterLatency)
{
    for (const auto rate : {44100.0, 48000.0, 96000.0})
    {
        // The fixed latency alone (the chain must not idle), and the grain shifter on an unvoiced
        // stretch, whose grains at ratio 1 rebuild the input one latency late.
        for (const auto grain : {false, true})
        {
            LeadFxHarness lead (rate);
            lead.params.fixedLat = !grain;
            lead.params.pitchOn = lead.params.pitchKeep = grain;
            const auto x = noise ((int) rate / 2);
            const auto y = lead.run (x, {0});
            ASSERT_FALSE (lead.fx.idle);

            const auto latency = lead.fx.shifterLatency;
            ASSERT_EQ (latency, ostrel::VocalFX::shifterLatencyFor (rate));
            // From the first sample on: nothing comes out early while the stage settles after its reset.
            float worst = 0.0f;
            for (size_t i = 0; i < x.size(); ++i)
                worst = std::max (worst, std::abs (y[i] - (i < (size_t) latency ? 0.0f : x[i - (size_t) latency])));
            EXPECT_LT (worst, grain ? 1.0e-5f : 1.0e-7f) << rate << (grain ? " grain" : " fixed");
            EXPECT_TRUE (ostrel::VocalFX::delaysByShifterLatency (!grain, grain, grain));
        }
    }

    // Switched off again, the lead comes back undelayed after the 15 ms crossfade.
    LeadFxHarness lead;
    lead.params.fixedLat = true;
    const auto x = noise (24000);
    auto y = x;
    for (size_t start = 0; start < x.size(); start += LeadFxHarness::block)
    {
        lead.params.fixedLat = start < 12000;
        // The last chunk is shorter: 24000 is not a whole number of blocks.
        const auto length = std::min<size_t> (LeadFxHarness::block, x.size() - start);
        auto right = std::vector<float> (y.begin() + (long) start, y.begin() + (long) (start + length));
        lead.chunk (y.data() + start, right.data(), nullptr, (int) length);
    }
    for (size_t i = 12288 + 720; i < x.size(); ++i)
        ASSERT_EQ (y[i], x[i]) << i;
    EXPECT_TRUE (lead.fx.isIdleNow());
}
// Largest change between neighbouring samples.
float largestStep (const std::vector<float>& y, size_t from = 1)
{
    float worst = 0.0f;
    for (auto i = std::max<size_t> (from, 1); i < y.size(); ++i)
        worst = std::max (worst, std::abs (y[i] - y[i - 1]));
    return worst;
}

TEST (TuneStage, ModeChangesCrossfadeWithoutAStep)
{
    // A low sung tone through every switch of the tune stage, a quarter second apart: off, two-tap,
    // grain shifter, two-tap, off, fixed latency on and off, grain shifter, off. A step in the output
    // would be far larger than the tone's own sample-to-sample change.
    constexpr double f0 = 110.0;
    const auto tone = ostrel::test::harmonicTone (f0, (int) (2.5 * kRate), kRate, 0.3f);
    const std::vector<float> pitch (tone.size(), (float) f0);
    const auto ownStep = largestStep (tone);

    const struct
    {
        bool on, keep, fixed;
    } settings[]{{false, false, false}, {true, false, false}, {true, true, false},   {true, false, false},
                 {false, false, false}, {false, false, true}, {false, false, false}, {true, true, false},
                 {false, false, false}, {false, false, false}};

    LeadFxHarness lead;
    lead.params.pitchSt = 5.0f;
    lead.params.ringOn = true; // keeps the chain running throughout; the ring itself is dry
    lead.params.ringMix = 0.0f;
    auto left = tone, right = tone;
    const auto quarter = (size_t) (kRate / 4);
    for (size_t start = 0; start + LeadFxHarness::block <= tone.size(); start += LeadFxHarness::block)
    {
        const auto& set = settings[std::min (start / quarter, std::size (settings) - 1)];
        lead.params.pitchOn = set.on;
        lead.params.pitchKeep = set.keep;
        lead.params.fixedLat = set.fixed;
        lead.chunk (left.data() + start, right.data() + start, pitch.data() + start, LeadFxHarness::block, {0, 1});
    }
    EXPECT_LT (largestStep (left), 2.5f * ownStep);
    EXPECT_EQ (left, right);
}

TEST (TuneStage, ResumingAfterIdleReplaysNoOldInput)
{
    // Loud input while the tune stage runs, silence while the chain idles, then the fixed latency
    // switched on: the delayed path must not bring back the loud input from before the pause.
    LeadFxHarness lead;
    lead.params.ringOn = true;
    lead.params.ringMix = 0.0f;
    auto loud = noise (8192);
    lead.run (loud, {0, 1});

    lead.params.ringOn = false;
    std::vector<float> silence (8192, 0.0f);
    lead.run (silence, {0, 1});
    ASSERT_TRUE (lead.fx.idle);

    lead.params.fixedLat = true;
    const auto y = lead.run (silence, {0, 1});
    EXPECT_FALSE (lead.fx.idle);
    EXPECT_EQ (largestStep (y), 0.0f);
    EXPECT_EQ (*std::max_element (y.begin(), y.end()), 0.0f);
}
} // namespace
