// The reverb stage: decay against size, damping, pre-delay, gate, shimmer and duck; and the delay
// and reverb tails ending within the tail the plug-in reports.
#include "plugin/audio/TailLength.h"
#include "tests/support/SpaceRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace
{
using ostrel::test::SpaceRig;
using ostrel::test::Stereo;

constexpr double kRate = 48000.0;
constexpr std::initializer_list<int> kReverbOnly{5};

// A rig with the reverb on at full mix and no pre-delay, which single tests then change. The
// parameters may be altered until the first chunk is processed, which for most tests happens
// inside wet.
struct ReverbRig : SpaceRig
{
    ReverbRig() : SpaceRig (kRate)
    {
        params.rvbOn = true;
        params.rvbMix = 100.0f;
        params.rvbPre = 0.0f;
    }

    // The reverb's own output for the input (the dry signal taken off), once the fade has run in
    // on silence.
    Stereo wet (const Stereo& in, std::initializer_list<int> stages = kReverbOnly)
    {
        Stereo silence (samples (0.03));
        process (silence, stages);
        auto out = run (in, stages);
        // The subtraction leaves the reverb alone because at full mix the dry signal still passes
        // at full level and without delay. The input must stay unprocessed, so run returns a
        // separate output.
        for (int i = 0; i < out.size(); ++i)
        {
            out.left[(size_t) i] -= in.left[(size_t) i];
            out.right[(size_t) i] -= in.right[(size_t) i];
        }
        return out;
    }
};

// The length is that of the whole buffer; the silence after the first sample is the time in which
// the response is recorded.
Stereo impulse (double seconds)
{
    Stereo s ((int) (seconds * kRate));
    s.left[0] = s.right[0] = 1.0f;
    return s;
}

// Fills the first part of a longer silent buffer with the same noise on both sides. The burst must
// not be longer than the total, as it is written by index. The fixed seed gives equal bursts to
// the runs that are compared.
Stereo noiseBurst (double seconds, double total, float level)
{
    std::mt19937 random (11);
    std::normal_distribution<float> noise (0.0f, level);
    Stereo s ((int) (total * kRate));
    for (int i = 0; i < (int) (seconds * kRate); ++i)
        s.left[(size_t) i] = s.right[(size_t) i] = noise (random);
    return s;
}

// Decay time from the backward-integrated energy of the response, fitted between -5 and -35 dB.
double decaySeconds (const Stereo& wet)
{
    // Each entry holds the energy from that sample to the end, so entry 0 is the total. The extra
    // zero at the end lets the last sample be handled like the others.
    std::vector<double> energy ((size_t) wet.size() + 1, 0.0);
    // The test comes before the decrement, so the unsigned index runs from the last sample down to
    // 0 and stops without wrapping.
    for (auto i = (size_t) wet.size(); i-- > 0;)
        energy[i] = energy[i + 1] + (double) wet.left[i] * wet.left[i] + (double) wet.right[i] * wet.right[i];
    int early = -1;
    for (int i = 0; i < wet.size(); ++i)
    {
        // The small addend keeps the logarithm finite where the energy left is 0. A fully silent
        // response gives 0 over 0, both comparisons then fail, and the function returns -1.
        const auto db = 10.0 * std::log10 (energy[(size_t) i] / energy[0] + 1.0e-30);
        if (early < 0 && db < -5.0)
            early = i;
        // The time between the two crossings covers 30 dB, so twice that is the time for 60 dB.
        // Crossings at samples 4800 and 52800 are one second apart and give 2 s.
        if (db < -35.0)
            return 2.0 * (i - early) / kRate;
    }
    return -1.0;
}

TEST (SpaceReverb, DecayGrowsWithSize)
{
    double shorter = 0.0;
    for (const float size : {0.0f, 25.0f, 50.0f, 75.0f, 100.0f})
    {
        ReverbRig rig;
        rig.params.rvbSize = size;
        rig.params.rvbDamp = 0.0f;
        // The response is recorded for 10 s, well beyond the longest nominal decay of 4 s, so
        // cutting it off there hardly changes the energy curve.
        const auto t60 = decaySeconds (rig.wet (impulse (10.0)));
        // Size 0 gives 0.4 s, 50 about 1.67 s and 100 gives 4 s. For size 50 the measured time
        // must thus lie between about 1.34 and 1.76 s.
        const auto nominal = 0.4 + 3.6 * std::pow (size / 100.0, 1.5);
        EXPECT_GT (t60, 0.8 * nominal) << size;
        EXPECT_LT (t60, 1.05 * nominal) << size;
        EXPECT_GT (t60, shorter) << size;
        shorter = t60;
    }
}

TEST (SpaceReverb, SizeSetsTheLinesAndMovesSmoothly)
{
    ReverbRig rig;
    rig.params.rvbSize = 0.0f;
    Stereo block (rig.block);
    // One block is enough for the exact lengths below, so the first size must be taken at once.
    // Smoothing applies to later changes.
    rig.process (block, kReverbOnly);
    constexpr double nominalMs[]{29.7, 37.1, 41.1, 43.7, 53.1, 59.3, 67.1, 73.3};
    for (size_t k = 0; k < 8; ++k)
    {
        // Size 0 halves the nominal lengths: 29.7 ms becomes 14.85 ms, or 712.8 samples.
        EXPECT_NEAR (rig.fx.stages().reverb.lineLengths()[k], 0.5 * nominalMs[k] * kRate / 1000.0, 1.0e-9) << k;
        // A line's gain must lose 60 dB over the decay time of 0.4 s, or 19200 samples, however
        // long the line is. For 712.8 samples that is 10 to the power -0.111, about 0.774. Longer
        // lines need a smaller gain, as they are passed less often.
        EXPECT_NEAR (rig.fx.stages().reverb.lineGains()[k], std::pow (10.0, -3.0 * rig.fx.stages().reverb.lineLengths()[k] / (0.4 * kRate)), 1.0e-6) << k;
    }

    // From 0 to full size: about two thirds of the way after 0.15 s, there after a second.
    rig.params.rvbSize = 100.0f;
    Stereo tail (rig.samples (0.15));
    rig.process (tail, kReverbOnly);
    // After one time constant a smoothed value has covered 1 - 1/e, or 0.632, of its way.
    EXPECT_NEAR (rig.fx.stages().reverb.smoothedSize(), 1.0 - std::exp (-1.0), 0.03);
    Stereo more (rig.samples (0.85));
    rig.process (more, kReverbOnly);
    EXPECT_NEAR (rig.fx.stages().reverb.smoothedSize(), 1.0f, 0.01f);
    // The full size stretches 73.3 ms by 1.6 to about 5629 samples. After a second the smoothing
    // is still a fraction of a percent short, which the 10 samples allow for.
    EXPECT_NEAR (rig.fx.stages().reverb.lineLengths()[7], 1.6 * nominalMs[7] * kRate / 1000.0, 10.0);
}

TEST (SpaceReverb, DampingDarkensTheTail)
{
    // Share of the tail's energy in its sample-to-sample changes: high for a bright tail.
    const auto brightness = [] (float damp)
    {
        ReverbRig rig;
        rig.params.rvbDamp = damp;
        const auto wet = rig.wet (noiseBurst (0.05, 1.0, 0.1f));
        double level = 0.0, change = 0.0;
        // The burst ends at 0.05 s, so this window from 0.3 to 0.8 s holds nothing but tail.
        // Starting above 0 also makes the look back to the sample before valid.
        for (auto i = (size_t) rig.samples (0.3); i < (size_t) rig.samples (0.8); ++i)
        {
            level += (double) wet.left[i] * wet.left[i];
            change += std::pow ((double) wet.left[i] - wet.left[i - 1], 2.0);
        }
        // Dividing by the level leaves the colour of the tail, whatever its loudness. A 1 kHz sine
        // would give about 0.017 and an 8 kHz one 1.
        return change / level;
    };
    EXPECT_LT (brightness (100.0f), 0.5 * brightness (50.0f));
    EXPECT_LT (brightness (50.0f), 0.7 * brightness (0.0f));
}

TEST (SpaceReverb, PreDelayPostponesTheOnset)
{
    // Returns the index of the first left sample above 0.0001, which is 80 dB under the impulse,
    // or -1 if none gets there.
    const auto onset = [] (float preMs)
    {
        ReverbRig rig;
        rig.params.rvbPre = preMs;
        const auto wet = rig.wet (impulse (0.4));
        for (int i = 0; i < wet.size(); ++i)
            if (std::abs (wet.left[(size_t) i]) > 1.0e-4f)
                return i;
        return -1;
    };
    const auto none = onset (0.0f);
    // This stops the test both when no onset was found and when sound leaks out at once, as every
    // comparison below is made against this value.
    ASSERT_GT (none, 0);
    // (The modulated lines have moved by a few samples in the meantime.)
    EXPECT_NEAR (onset (100.0f) - none, 0.1 * kRate, 8.0);
    // The pre-delay is limited to 0 to 150 ms: 300 behaves as 150, and -20 as 0.
    EXPECT_EQ (onset (300.0f), onset (150.0f));
    EXPECT_EQ (onset (-20.0f), none);
}

TEST (SpaceReverb, GateCutsTheTailAfterTheVoice)
{
    const auto afterVoice = [] (float gate, float& lowestGain)
    {
        ReverbRig rig;
        rig.params.rvbSize = 100.0f;
        rig.params.rvbGate = gate;
        auto wet = noiseBurst (0.4, 1.2, 0.1f);
        lowestGain = 1.0f;
        for (int done = 0; done < wet.size(); done += rig.block)
        {
            // The buffer is processed in place and one block at a time, so the gate can be read
            // after each block and its lowest level kept. The dry burst stays in the result but
            // ends at 0.4 s, before the measured part from 0.8 to 1.1 s.
            rig.chunkAt (wet, done, kReverbOnly);
            lowestGain = std::min (lowestGain, rig.fx.stages().reverb.gateLevel());
        }
        // The voice has gone about 0.1 s after it ends; then 0.07 s hold at full gate, 30 ms to close.
        return ostrel::test::stereoRms (wet, rig.samples (0.8), rig.samples (0.3));
    };
    float openGain = 0.0f, gatedGain = 0.0f;
    const auto open = afterVoice (0.0f, openGain), gated = afterVoice (100.0f, gatedGain);
    EXPECT_EQ (openGain, 1.0f);
    // A hundredth is 40 dB below the open tail. The ungated run must keep its gain at exactly 1
    // throughout.
    EXPECT_LT (gated, 0.01 * open);
    EXPECT_LT (gatedGain, 1.0e-3f);
}

TEST (SpaceReverb, ShimmerAddsTheOctaveAbove)
{
    const auto octaveShare = [] (float shimmer)
    {
        ReverbRig rig;
        rig.params.rvbSize = 70.0f;
        rig.params.rvbShimmer = shimmer;
        Stereo in (rig.samples (2.0));
        const auto tone = ostrel::test::sine (kRate, 440.0, 0.5, 0.3f);
        // Copying into the longer buffer keeps its 2 s, where assigning the tone would shorten it
        // to 0.5 s and leave no room for the tail.
        std::copy (tone.begin(), tone.end(), in.left.begin());
        in.right = in.left;
        const auto wet = rig.wet (in);
        // The spectrum starts 0.3 s after the tone has ended, so what it shows at 880 Hz comes
        // from the reverb.
        const ostrel::test::Spectrum tail (wet.left.data() + rig.samples (0.8), 15, kRate);
        return tail.share (880.0, 30.0, 100.0, 4000.0);
    };
    EXPECT_LT (octaveShare (0.0f), 0.01);
    EXPECT_GT (octaveShare (100.0f), 0.1);
}

TEST (SpaceReverb, DucksWhileTheVoiceSings)
{
    const struct
    {
        float duck;
        double expectedDb;
    } cases[]{{12.0f, -12.0}, {24.0f, -24.0}, {40.0f, -24.0}, {0.0f, 0.0}};
    for (const auto& c : cases)
    {
        const auto wetAndDuck = [] (float duck, float& duckDb)
        {
            ReverbRig rig;
            rig.params.rvbDuck = duck;
            const auto in = ostrel::test::monoSignal (ostrel::test::sine (kRate, 300.0, 1.0, 0.3f));
            const auto wet = rig.wet (in);
            duckDb = rig.fx.stages().reverb.duckLevel();
            return ostrel::test::stereoRms (wet, rig.samples (0.7), rig.samples (0.3));
        };
        float ducked = 0.0f, plain = 0.0f;
        // Two runs on the same tone differ in the duck alone, so their ratio is the gain it
        // applies; 12 dB gives about 0.25. The stage's own reading is taken at the end, while the
        // tone still sounds.
        const auto level = wetAndDuck (c.duck, ducked) / wetAndDuck (0.0f, plain);
        EXPECT_NEAR (ostrel::test::decibels (level), c.expectedDb, 0.5) << c.duck;
        EXPECT_NEAR (ducked, c.expectedDb, 0.1) << c.duck;
        EXPECT_EQ (plain, 0.0f);
    }

    // After the voice the duck lets go: 80 ms hold, then back up within about half a second.
    ReverbRig rig;
    rig.params.rvbDuck = 12.0f;
    Stereo in (rig.samples (1.5));
    const auto tone = ostrel::test::sine (kRate, 300.0, 0.5, 0.3f);
    std::copy (tone.begin(), tone.end(), in.left.begin());
    in.right = in.left;
    rig.run (in);
    EXPECT_GT (rig.fx.stages().reverb.duckLevel(), -0.1f);
}

TEST (SpaceTails, EndWithinTheReportedTail)
{
    using Set = std::function<void (ostrel::FxParams&, TailInputs&)>;
    // Each case sets the same values twice, in the parameters that drive the sound and in the
    // inputs of the reported tail. A value changed in one alone would compare the tails of two
    // different settings.
    const struct
    {
        const char* name;
        Set set;
    } cases[]{
        {"small room", [] (auto& p, auto& t) { p.rvbOn = true, p.rvbSize = 0.0f, t.rvbOn = 1.0f, t.rvbSize = 0.0f; }},
        {"large hall, long pre-delay",
         [] (auto& p, auto& t)
         {
             p.rvbOn = true, p.rvbSize = 100.0f, p.rvbPre = 150.0f;
             t.rvbOn = 1.0f, t.rvbSize = 100.0f, t.rvbPre = 150.0f;
         }},
        {"shimmering hall",
         [] (auto& p, auto& t)
         {
             p.rvbOn = true, p.rvbSize = 100.0f, p.rvbShimmer = 100.0f;
             t.rvbOn = 1.0f, t.rvbSize = 100.0f, t.rvbShimmer = 100.0f;
         }},
        {"delay at full feedback",
         [] (auto& p, auto& t)
         {
             p.dlyOn = true, p.dlyFb = 100.0f, p.dlyTime = 3;
             t.dlyOn = 1.0f, t.dlyFb = 100.0f, t.dlyTime = 3.0f;
         }},
        {"delay washed into a hall",
         [] (auto& p, auto& t)
         {
             p.dlyOn = p.rvbOn = true, p.dlyFb = 60.0f, p.dlyWash = 100.0f, p.rvbSize = 100.0f;
             t.dlyOn = t.rvbOn = 1.0f, t.dlyFb = 60.0f, t.dlyWash = 100.0f, t.rvbSize = 100.0f;
         }},
    };
    for (const auto& c : cases)
    {
        SpaceRig rig (kRate, 512);
        TailInputs tail;
        // The reported tail must be worked out for the tempo at which the rig plays.
        tail.bpm = (float) rig.bpm;
        c.set (rig.params, tail);
        rig.params.dlyMix = rig.params.rvbMix = 100.0f;
        const auto reported = tailSeconds (tail);

        // A phrase, then silence: the level (in 50 ms windows) must be 60 dB under its loudest
        // within the reported tail after the phrase.
        const auto phrase = 0.5;
        // The buffer runs one second past the reported tail, so a tail that is too long shows up
        // in the loop below.
        auto out = noiseBurst (phrase, phrase + reported + 1.0, 0.1f);
        const auto dry = out;
        rig.process (out);
        double loudest = 0.0, lastLoud = 0.0;
        const auto window = rig.samples (0.05);
        for (int start = 0; start + window <= out.size(); start += window)
        {
            double sum = 0.0;
            for (int i = start; i < start + window; ++i)
                sum += std::pow ((double) out.left[(size_t) i] - dry.left[(size_t) i], 2.0);
            const auto level = std::sqrt (sum / window);
            loudest = std::max (loudest, level);
            // The threshold is 60 dB under the loudest window so far, and the time kept is the end
            // of the last window above it. Leading silence does not count, as 0 is not above 0.
            if (level > 0.001 * loudest)
                lastLoud = (start + window) / kRate;
        }
        EXPECT_LE (lastLoud - phrase, reported) << c.name;
        // The other bound keeps the report from being far too long: for a reported 4 s the sound
        // must last more than 1.05 s after the phrase.
        EXPECT_GT (lastLoud - phrase, 0.3 * (reported - 0.5)) << c.name; // the tail is real
    }
}
} // namespace
