// The lead stages that colour the voice: ring, drive, metal and sweep.
#include "tests/support/LeadFxHarness.h"
#include "tests/support/SignalTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace
{
using ostrel::test::amplitudeAt;
using ostrel::test::largestStep;
using ostrel::test::LeadFxHarness;

constexpr double kRate = 48000.0;
constexpr int kRing = 1, kDrive = 2, kMetal = 3, kSweep = 4;

std::vector<float> sine (double hz, double seconds, float amplitude = 0.5f)
{
    std::vector<float> x ((size_t) (seconds * kRate));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = amplitude * (float) std::sin (2.0 * std::numbers::pi * hz * (double) i / kRate);
    return x;
}

// Amplitude at hz over the last length samples.
double tailAmplitude (const std::vector<float>& y, double hz, int length = 16384)
{
    return amplitudeAt (y.data() + y.size() - (size_t) length, length, kRate, hz);
}

double windowAmplitude (const std::vector<float>& y, double from, double seconds, double hz)
{
    return amplitudeAt (y.data() + (size_t) (from * kRate), (int) (seconds * kRate), kRate, hz);
}

TEST (RingStage, ModulatesIntoSumAndDifferenceFrequencies)
{
    const struct
    {
        float mix, ratio;
        bool follow;
        float heldPitch;
        double carrier;
    } cases[]{
        {100.0f, 1.0f, false, 0.0f, 300.0},  // set frequency, fully wet
        {50.0f, 1.0f, false, 0.0f, 300.0},   // half wet: the dry tone stays at half level
        {100.0f, 2.0f, true, 220.0f, 440.0}, // twice the held pitch
        {100.0f, 2.0f, true, 0.0f, 300.0},   // no held pitch yet: twice 150 Hz
    };
    for (const auto& c : cases)
    {
        LeadFxHarness lead;
        lead.params.ringOn = true;
        lead.params.ringHz = 300.0f;
        lead.params.ringMix = c.mix;
        lead.params.ringRatio = c.ratio;
        lead.params.ringFollow = c.follow;
        lead.fx.heldPitch = c.heldPitch;
        const auto y = lead.run (sine (1000.0, 1.0), {}, {kRing});

        const auto wet = c.mix / 100.0;
        EXPECT_NEAR (tailAmplitude (y, 1000.0), 0.5 * (1.0 - wet), 0.01) << c.carrier << " mix " << c.mix;
        for (const auto side : {1000.0 - c.carrier, 1000.0 + c.carrier})
            EXPECT_NEAR (tailAmplitude (y, side), 0.25 * wet, 0.01) << c.carrier << " side " << side;
    }
}

TEST (DriveStage, ShapesTheVoiceAndMatchesItsLevel)
{
    // 220 Hz at half scale, drive 70: every type adds harmonics, and the level match brings the
    // output to 1.25 times the input level.
    const auto x = sine (220.0, 1.5);
    const auto inputRms = ostrel::test::rms (x.data() + x.size() - 24000, 24000);
    for (int type = 0; type <= 3; ++type)
    {
        LeadFxHarness lead;
        lead.params.distOn = true;
        lead.params.distType = type;
        lead.params.distDrive = 70.0f;
        lead.params.distMix = 100.0f;
        const auto y = lead.run (x, {}, {kDrive});

        const auto outputRms = ostrel::test::rms (y.data() + y.size() - 24000, 24000);
        EXPECT_NEAR (outputRms / inputRms, 1.25, 0.1) << "type " << type;
        // Whatever is not the 220 Hz tone: harmonics, or the crusher's hold and steps.
        const auto fundamental = tailAmplitude (y, 220.0);
        const auto added = std::sqrt (std::max (0.0, outputRms * outputRms - 0.5 * fundamental * fundamental));
        EXPECT_GT (added, 0.02 * outputRms) << "type " << type;
    }
}

TEST (DriveStage, OversamplingKeepsAliasesDown)
{
    // A 7 kHz tone driven hard: its harmonics above 24 kHz would fold back to 1, 6, 8 and 13 kHz
    // (for a clipped tone the seventh harmonic alone, folded to 1 kHz, is 17 dB below the tone).
    for (int type = 0; type <= 2; ++type)
    {
        LeadFxHarness lead;
        lead.params.distOn = true;
        lead.params.distType = type;
        lead.params.distDrive = 100.0f;
        const auto y = lead.run (sine (7000.0, 1.0), {}, {kDrive});
        const auto level = ostrel::test::rms (y.data() + y.size() - 16384, 16384);
        for (const auto alias : {1000.0, 6000.0, 8000.0, 13000.0})
            EXPECT_LT (tailAmplitude (y, alias), 0.001 * level) << "type " << type << " at " << alias;
    }
}

TEST (DriveStage, CrushHoldsAndQuantises)
{
    // Drive 100: each value held for 25 samples, on 8 levels per unit before the level match.
    LeadFxHarness lead;
    lead.params.distOn = true;
    lead.params.distType = 3;
    lead.params.distDrive = 100.0f;
    const auto x = sine (50.0, 1.0);
    const auto y = lead.run (x, {}, {kDrive});

    // Every change of the output lands on the same phase of the 25-sample hold.
    std::vector<int> changesAtPhase (25, 0);
    for (size_t i = 24000; i < y.size(); ++i)
        if (std::abs (y[i] - y[i - 1]) > 1.0e-3f)
            ++changesAtPhase[i % 25];
    EXPECT_EQ (std::count_if (changesAtPhase.begin(), changesAtPhase.end(), [] (int c) { return c > 0; }), 1);
    EXPECT_GT (*std::max_element (changesAtPhase.begin(), changesAtPhase.end()), 100);

    // Held values divided by the (slowly moving) match gain sit on the 1/8 grid.
    const auto gain = lead.fx.stages().drive.matchGain();
    for (size_t i = y.size() - 200; i < y.size(); ++i)
    {
        const auto level = y[i] / gain * 8.0f;
        EXPECT_NEAR (level, std::round (level), 0.05f) << i;
    }
}

TEST (DriveStage, AddsNoOffsetThatFollowsTheVoice)
{
    // A sung phrase that swells and fades (220 Hz under a 3 Hz envelope): its average over any 100 ms
    // (Hann-weighted, so that the tone itself leaves nothing) stays at nothing, whatever the shape.
    auto x = sine (220.0, 2.0);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] *= (float) (0.55 - 0.45 * std::cos (2.0 * std::numbers::pi * 3.0 * (double) i / kRate));
    for (int type = 0; type <= 3; ++type)
    {
        LeadFxHarness lead;
        lead.params.distOn = true;
        lead.params.distType = type;
        lead.params.distDrive = 80.0f;
        const auto y = lead.run (x, {}, {kDrive});
        const auto level = ostrel::test::rms (y.data() + 24000, (int) y.size() - 24000);
        const int window = 4800;
        double worst = 0.0;
        for (size_t start = 24000; start + window <= y.size(); start += window / 4)
        {
            const auto weighted = ostrel::test::hannWindowed (y.data() + start, window);
            double sum = 0.0;
            for (const auto v : weighted)
                sum += v;
            worst = std::max (worst, std::abs (sum / (0.5 * window)));
        }
        EXPECT_LT (worst, 0.01 * level) << "type " << type;
    }
}

TEST (DriveStage, FadesInAndOutOverFifteenMilliseconds)
{
    // Switched on and off again on a quiet low tone: no step in the output beyond the steady dry and
    // driven tones' own, and the chain idles only once the drive has faded out.
    const auto x = sine (110.0, 1.0, 0.05f);
    LeadFxHarness lead;
    lead.params.distDrive = 30.0f;
    auto left = x, right = x;
    int idleFrom = -1;
    for (int start = 0; start + LeadFxHarness::block <= (int) x.size(); start += LeadFxHarness::block)
    {
        lead.params.distOn = start >= 12000 && start < 30000;
        lead.chunk (left.data() + start, right.data() + start, nullptr, LeadFxHarness::block, {kDrive});
        if (start >= 30000 && idleFrom < 0 && lead.fx.isIdleNow())
            idleFrom = start + LeadFxHarness::block;
    }
    const auto steady = std::max (largestStep (x, 1, (int) x.size()), largestStep (left, 20000, 30000));
    EXPECT_LT (largestStep (left, 1, (int) left.size()), 1.5f * steady);
    EXPECT_GE (idleFrom - 30000 + LeadFxHarness::block, 720);
    EXPECT_LE (idleFrom - 30000, 720 + LeadFxHarness::block);
}

// The impulse response of the metal stage, fully wet.
std::vector<float> metalResponse (int root, int scale, bool chord, float feedback = 90.0f)
{
    LeadFxHarness lead;
    lead.params.combOn = true;
    lead.params.combOct = 0;
    lead.params.combFb = feedback;
    lead.params.combMix = 100.0f;
    lead.params.combChord = chord;
    lead.fx.keyRoot = root;
    lead.fx.keyScale = scale;
    std::vector<float> x ((size_t) kRate, 0.0f);
    x[0] = 0.5f;
    return lead.run (x, {}, {kMetal});
}

double noteHz (int note)
{
    return 440.0 * std::exp2 ((note - 69) / 12.0);
}

TEST (MetalStage, CombsRingAtTheKeyRootAndChord)
{
    // Without the chord, one comb on the root (C2 for C, octave Low): its peak sits on the note.
    const auto root = metalResponse (0, 1, false);
    const auto found = ostrel::test::peakFrequency (root.data(), (int) root.size(), kRate, 55.0, 78.0);
    EXPECT_NEAR (ostrel::test::centsBetween (found, noteHz (36)), 0.0, 15.0);
    // G root: the peak moves with the key.
    const auto g = metalResponse (7, 1, false);
    const auto foundG = ostrel::test::peakFrequency (g.data(), (int) g.size(), kRate, 85.0, 110.0);
    EXPECT_NEAR (ostrel::test::centsBetween (foundG, noteHz (43)), 0.0, 15.0);

    // With the chord: the major third in major, the minor third otherwise, and the fifth.
    const struct
    {
        int scale, third, notThird;
    } cases[]{{1, 40, 39}, {0, 39, 40}};
    for (const auto& c : cases)
    {
        const auto y = metalResponse (0, c.scale, true);
        const auto n = (int) y.size();
        const auto at = [&] (int note) { return amplitudeAt (y.data(), n, kRate, noteHz (note)); };
        EXPECT_GT (at (c.third), 3.0 * at (c.notThird)) << "scale " << c.scale;
        EXPECT_GT (at (43), 3.0 * at (42)) << "scale " << c.scale;
        EXPECT_GT (at (36), 3.0 * at (37)) << "scale " << c.scale;
    }
}

TEST (MetalStage, FullFeedbackStillDecays)
{
    const auto y = metalResponse (0, 1, true, 100.0f);
    const auto early = ostrel::test::rms (y.data(), 4800);
    const auto late = ostrel::test::rms (y.data() + y.size() - 4800, 4800);
    EXPECT_LT (late, 0.5 * early);
}

TEST (SweepStage, FilterTypesPassAndStopWhereTheyShould)
{
    // Depth 0 holds the cutoff at 1 kHz; no resonance.
    const struct
    {
        int type;
        double hz, atLeast, atMost; // gain
    } cases[]{
        {0, 100.0, 0.9, 1.05},   {0, 8000.0, 0.0, 0.03},                          // low-pass
        {1, 1000.0, 0.9, 1.05},  {1, 100.0, 0.0, 0.25},  {1, 10000.0, 0.0, 0.25}, // band-pass
        {2, 10000.0, 0.9, 1.05}, {2, 100.0, 0.0, 0.03},                           // high-pass
    };
    for (const auto& c : cases)
    {
        LeadFxHarness lead;
        lead.params.filtOn = true;
        lead.params.filtType = c.type;
        lead.params.filtFreq = 1000.0f;
        lead.params.filtDepth = 0.0f;
        lead.params.filtRes = 0.0f;
        const auto y = lead.run (sine (c.hz, 0.5), {}, {kSweep});
        const auto gain = tailAmplitude (y, c.hz, 8192) / 0.5;
        EXPECT_GE (gain, c.atLeast) << "type " << c.type << " at " << c.hz;
        EXPECT_LE (gain, c.atMost) << "type " << c.type << " at " << c.hz;
    }
}

TEST (SweepStage, CutoffSwingsInTimeWithTheBeat)
{
    // Low-pass around 500 Hz, swinging three octaves either way once per beat (120 BPM: 0.5 s) on a
    // 2 kHz tone: open a quarter beat after each beat, closed three quarters after. With the host
    // stopped the free-running beat clock keeps the same time; a host starting half a beat later
    // swaps open and closed.
    const struct
    {
        bool playing;
        double startBeat;
        bool openFirst;
    } cases[]{{true, 0.0, true}, {false, 0.0, true}, {true, 8.5, false}};
    for (const auto& c : cases)
    {
        LeadFxHarness lead;
        lead.hostPlaying = c.playing;
        lead.hostBeat = c.startBeat;
        lead.params.filtOn = true;
        lead.params.filtType = 0;
        lead.params.filtRate = 0; // one beat
        lead.params.filtFreq = 500.0f;
        lead.params.filtDepth = 100.0f;
        lead.params.filtRes = 0.0f;
        const auto y = lead.run (sine (2000.0, 2.0), {}, {kSweep});
        for (int beat = 1; beat < 3; ++beat)
        {
            const auto first = windowAmplitude (y, 0.5 * beat + 0.1, 0.05, 2000.0);
            const auto second = windowAmplitude (y, 0.5 * beat + 0.35, 0.05, 2000.0);
            const auto open = c.openFirst ? first : second, closed = c.openFirst ? second : first;
            EXPECT_GT (open, 0.3) << c.playing << " " << c.startBeat << " beat " << beat;
            EXPECT_LT (closed, 0.02) << c.playing << " " << c.startBeat << " beat " << beat;
        }
    }
}
} // namespace
