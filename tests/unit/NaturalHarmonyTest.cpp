// The "Real voices" renderer: pitch of the voices, panning, silence, idle rule and robustness.
#include "dsp/harmony/NaturalHarmony.h"
#include "tests/support/SignalTools.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace
{
using ostrel::NaturalHarmony;
using ostrel::Singer;

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
// Stands for "no shift" in a voice's slot of the shift stream. Zero could not do this, since a
// shift of 0 is a sounding unison. The robustness test also uses it as a plain NaN sample.
constexpr float kOff = std::numeric_limits<float>::quiet_NaN();

using Shifts = std::array<float, NaturalHarmony::numVoices>;

// The other slots hold NaN, so a voice switched on by mistake would still have no pitch to sing. k
// must be below numVoices, because it indexes the array unchecked.
Shifts onlyVoice (int k, float shift)
{
    Shifts shifts;
    shifts.fill (kOff);
    shifts[(size_t) k] = shift;
    return shifts;
}

// Feeds the renderer in blocks with a constant pitch track and constant voice shifts.
struct HarmonyRig
{
    NaturalHarmony harmony;
    std::vector<float> left, right;

    HarmonyRig() { harmony.prepare (kRate); }

    // Output is appended to left and right, so successive calls form one continuous signal and a
    // test clears the vectors when it wants to measure from a new start. The renderer keeps its
    // state between calls.
    void render (const std::vector<float>& voice, float pitchHz, const Shifts& shifts)
    {
        // The pitch stream has one value per sample, the shift stream a frame of eight per sample
        // with voice k at 8 * i + k. Each copy below writes a whole Shifts, so the 8 has to match
        // numVoices. Both streams are constant, so one block of each serves every call.
        std::vector<float> pitch ((size_t) kBlock, pitchHz), shiftStream (8 * (size_t) kBlock);
        for (int i = 0; i < kBlock; ++i)
            std::copy (shifts.begin(), shifts.end(), shiftStream.begin() + 8 * i);

        std::vector<float> l ((size_t) kBlock), r ((size_t) kBlock);
        for (size_t start = 0; start < voice.size(); start += kBlock)
        {
            // The last block may be short: 0.5 s is 24000 samples, which makes 93 full blocks and
            // one of 192. Just the n samples rendered are appended.
            const auto n = (int) std::min ((size_t) kBlock, voice.size() - start);
            harmony.render (voice.data() + start, pitch.data(), shiftStream.data(), l.data(), r.data(), n);
            left.insert (left.end(), l.begin(), l.begin() + n);
            right.insert (right.end(), r.begin(), r.begin() + n);
        }
    }

    // Level, detune, drift and formant keep the values they had; tests that depend on them read
    // them back or set them themselves.
    void voiceOn (int k, float pan = 0.0f)
    {
        auto& v = harmony.voices[(size_t) k];
        v.on = true;
        v.pan = pan;
    }

    // Clears the switches and nothing else. The caller can go on feeding a pitch and shifts, which
    // is how the fade after switching off is tested.
    void allOff()
    {
        for (auto& v : harmony.voices)
            v.on = false;
    }
};

// Cuts to whole samples, so 1.6 s gives 76800. The result serves both as a length and as an offset
// into the buffers.
int seconds (double s)
{
    return (int) (s * kRate);
}

struct PitchCase
{
    const char* name;
    int singer;
    int voice;
    float shift; // semitones
    float f0;
    bool voiced; // a sung pitch the grains follow (at most 1000 Hz)
};

// Each case renders one voice alone, finds the strongest frequency near the expected one and
// compares the two in cents. The allowed error grows with the drift that the singer keeps.
TEST (NaturalHarmony, VoicesSingAtTheTargetPitchWithinTheSingersDetune)
{
    const PitchCase cases[]{
        {"Synthetic +3rd", Singer::synthetic, 0, 4.0f, 220.0f, true},
        {"Synthetic +5th", Singer::synthetic, 1, 7.0f, 220.0f, true},
        {"Synthetic -oct", Singer::synthetic, 2, -12.0f, 220.0f, true},
        {"Classic +3rd", Singer::classic, 1, 4.0f, 220.0f, true},
        {"Classic -oct", Singer::classic, 4, -12.0f, 196.0f, true},
        {"Studio +5th", Singer::studio, 3, 7.0f, 247.0f, true},
        {"Natural +3rd", Singer::natural, 5, 4.0f, 220.0f, true},
        {"Above 1000 Hz stays unshifted", Singer::classic, 0, 12.0f, 1200.0f, false},
    };

    for (const auto& c : cases)
    {
        // A new rig for each case, so no voice switches, grains or output carry over from the case
        // before.
        HarmonyRig rig;
        rig.harmony.singing.singer = c.singer;
        rig.harmony.singing.recordBalance = false;
        rig.voiceOn (c.voice);
        // Detune and drift are read from the voice's own settings, so the expectation follows the
        // defaults if those change.
        const auto& settings = rig.harmony.voices[(size_t) c.voice];
        rig.render (ostrel::test::harmonicTone (c.f0, seconds (1.6), kRate), c.f0, onlyVoice (c.voice, c.shift));

        // The singer keeps all (Classic, Natural), half (Studio) or none (Synthetic) of the voice's
        // detune (half of it up on odd voices, down on even ones) and of its drift wobble.
        const auto keep = c.singer == Singer::studio ? 0.5 : c.singer == Singer::synthetic ? 0.0 : 1.0;
        // The sign comes from the lowest bit of the voice index. With a detune of 8, for example,
        // voice 1 would sing 4 cents sharp and voice 4 would sing 4 cents flat under Classic, but
        // 2 cents off under Studio and exact under Synthetic.
        const auto detuneCents = ((c.voice & 1) != 0 ? 0.5 : -0.5) * settings.detune * keep;
        // A drift of 20 would give 1 cent for a singer that keeps it all and 0.5 cent for Studio.
        // It widens the tolerance, not the expected pitch, because the wobble moves around the
        // centre.
        const auto wobbleCents = settings.drift / 100.0 * 5.0 * keep;
        // Cents are divided by 100 to add to the semitones. Four semitones and 4 cents over 220 Hz
        // make 220 x 2^(4.04 / 12), about 277.8 Hz. The unvoiced case expects f0 itself, so
        // neither shift nor detune may show.
        const auto expected = c.voiced ? c.f0 * std::exp2 ((c.shift + detuneCents / 100.0) / 12.0) : c.f0;

        // Skips the first half second, in which the voice fades in and settles, and searches about
        // half a semitone to either side. That keeps the peak search on the fundamental and off
        // the other partials.
        const auto measured = ostrel::test::peakFrequency (rig.left.data() + seconds (0.5), seconds (1.0), kRate,
                                                           expected * 0.97, expected * 1.03);
        EXPECT_NEAR (ostrel::test::centsBetween (measured, expected), 0.0, wobbleCents + 0.3) << c.name;
    }
}

TEST (NaturalHarmony, EveryIntervalComesOutAtTheLevelItsSettingsAsk)
{
    // Over a sung tone (twelve partials, a vibrato) and over a pure one, a voice at any interval of
    // the harmony table sounds at 1.4 x its level x its pan gain x the voice's level, within 1.5 dB; a
    // pure tone shifted up an octave does not vanish.
    const auto n = seconds (1.5);
    // The pitch track drives both the synthesis of the sung tone and the renderer, so the two
    // agree at every sample of the vibrato.
    const auto sungPitch = ostrel::test::vibratoPitch (220.0, n, kRate, 5.5, 30.0);
    const std::vector<float> steadyPitch ((size_t) n, 220.0f);
    std::vector<float> pure ((size_t) n);
    for (int i = 0; i < n; ++i)
        pure[(size_t) i] = 0.3f * (float) std::sin (2.0 * std::numbers::pi * 220.0 * i / kRate);
    const struct
    {
        const char* name;
        std::vector<float> voice;
        // A reference, unlike the copied voice above, so sungPitch and steadyPitch have to outlive
        // the array. Both are locals of the test declared before it.
        const std::vector<float>& pitch;
    } tones[]{{"sung", ostrel::test::harmonicToneAlong (sungPitch, kRate, 0.3f), sungPitch},
              {"pure", pure, steadyPitch}};

    for (const auto& tone : tones)
        for (const auto singer : {Singer::classic, Singer::studio, Singer::synthetic})
            for (const auto interval : {-24, -12, -7, -5, -4, -3, 3, 4, 5, 7, 9, 12, 16, 19, 24})
            {
                // Two tones, three singers and fifteen intervals make 90 separate renders, each
                // from a freshly prepared state.
                NaturalHarmony harmony;
                harmony.prepare (kRate);
                harmony.singing.singer = singer;
                harmony.singing.recordBalance = false;
                // The values are positional and must follow the order of the voice's fields. The
                // 0.5 and the 0.4 return below as the level and the pan of the expected loudness.
                harmony.voices[0] = {true, 0.5f, 0.4f, 8.0f, 20.0f, 0.0f};
                // Every slot starts without a shift, then the loop fills slot 0 of each frame, so
                // voice 0 is the one that sounds.
                std::vector<float> shifts (8 * (size_t) n, kOff), left ((size_t) n), right ((size_t) n);
                for (int i = 0; i < n; ++i)
                    shifts[8 * (size_t) i] = (float) interval;
                // The shift pointer moves eight floats for each sample, the others one. With 72000
                // samples the last block holds 64.
                for (int start = 0; start < n; start += kBlock)
                    harmony.render (tone.voice.data() + start, tone.pitch.data() + start, shifts.data() + 8 * start,
                                    left.data() + start, right.data() + start, std::min (kBlock, n - start));

                // Maps a pan of -1..1 to 0..90 degrees; 0.4 gives 63 degrees.
                const auto angle = (0.4 + 1.0) * std::numbers::pi / 4.0;
                // The squares of cosine and sine add up to one, so the pan drops out and the
                // target is 0.7 of the input's RMS. The channels' RMS values are joined in the
                // same way below.
                const auto asked = 1.4 * 0.5 * std::hypot (std::cos (angle), std::sin (angle));
                // Measures the second half alone, after the voice has faded in and the latency has
                // passed.
                const auto out = std::hypot (ostrel::test::rms (left.data() + n / 2, n / 2),
                                             ostrel::test::rms (right.data() + n / 2, n / 2));
                const auto in = ostrel::test::rms (tone.voice.data() + n / 2, n / 2);
                // 1.5 dB allows an amplitude ratio from about 0.84 to 1.19.
                EXPECT_NEAR (20.0 * std::log10 (out / (asked * in)), 0.0, 1.5)
                    << tone.name << ", singer " << singer << ", interval " << interval;
            }
}

// Energy of x's spectrum within a tenth of an octave of hz (n samples from first).
double energyNear (const std::vector<float>& x, int first, int n, double hz)
{
    // The Hann window keeps strong partials elsewhere from leaking into the narrow band that is
    // summed.
    const auto windowed = ostrel::test::hannWindowed (x.data() + first, n);
    double energy = 0.0;
    // Steps by ratio, so a band has the same number of points at any centre: for 660 Hz it runs
    // from about 617 to 706 Hz in half-percent steps. The sum has no absolute scale and is meant
    // for comparing two such bands.
    for (auto f = hz / 1.07; f < hz * 1.07; f *= 1.005)
        energy += ostrel::test::windowedPower (windowed, f, kRate);
    return energy;
}

TEST (NaturalHarmony, VoicesKeepTheSingersFormantsUnlessToldToMoveThem)
{
    // A vowel at 220 Hz with formants at 700 and 1800 Hz, harmonised a fifth up (partials every
    // 330 Hz): the voice's 660 Hz partial stays strong under the first formant and its 990 Hz one
    // weak between the formants. The voice's formant set up a fifth moves them with the pitch.
    const auto voice = ostrel::test::formantVowel (kRate, 220.0, 1.2, 700.0, 1800.0);

    // Both settings are run because either alone could pass by accident. Seven semitones are a
    // factor of about 1.5, which carries the 700 Hz formant to about 1049 Hz, next to the 990 Hz
    // partial, and away from the 660 Hz one.
    for (const auto formant : {0.0f, 7.0f})
    {
        HarmonyRig rig;
        rig.harmony.singing.singer = Singer::classic;
        rig.harmony.singing.recordBalance = false;
        rig.voiceOn (0);
        rig.harmony.voices[0].formant = formant;
        rig.render (voice, 220.0f, onlyVoice (0, 7.0f));
        const auto first = seconds (0.5), n = seconds (0.6);
        const auto underFormant = energyNear (rig.left, first, n, 660.0),
                   between = energyNear (rig.left, first, n, 990.0);
        // A factor of three in energy is about 4.8 dB. The two branches demand opposite results,
        // so a renderer that ignored the formant setting would fail one of them.
        if (formant > 0.0f)
            EXPECT_GT (between, 3.0 * underFormant);
        else
            EXPECT_GT (underFormant, 3.0 * between);
    }
}

TEST (NaturalHarmony, BreathAndConsonantsPassAsTheSingerSets)
{
    // A sung vowel, then a sibilant: while the voice is unvoiced, the harmony voice lets the sibilant
    // through at breath x 0.4 of its level (a "Classic" singer at 0.12, whatever the breath).
    const struct
    {
        int singer;
        float breath;
        double share;
    } cases[]{{Singer::natural, 0.0f, 0.0},
              {Singer::natural, 0.5f, 0.2},
              {Singer::studio, 1.0f, 0.4},
              {Singer::classic, 1.0f, 0.12},
              {Singer::classic, 0.0f, 0.12}};
    const auto voice = ostrel::test::concat (
        {ostrel::test::harmonicTone (220.0, seconds (0.5), kRate, 0.3f), ostrel::test::whiteNoise (kRate, 0.5, 0.2f)});
    // Zero in the pitch track means unvoiced. The track starts as all zeros and its first half is
    // then filled, so the change to unvoiced falls exactly where the noise begins.
    std::vector<float> pitch ((size_t) seconds (1.0), 0.0f);
    std::fill (pitch.begin(), pitch.begin() + seconds (0.5), 220.0f);

    for (const auto& c : cases)
    {
        NaturalHarmony harmony;
        harmony.prepare (kRate);
        harmony.singing.singer = c.singer;
        harmony.singing.singBreath = c.breath;
        harmony.singing.singExpr = 0.0f;
        harmony.singing.recordBalance = false;
        harmony.voices[0].on = true;
        // At full level the expected output is just 1.4 x share x the input's RMS.
        harmony.voices[0].level = 1.0f;
        const auto shifts = onlyVoice (0, 4.0f);
        std::vector<float> shiftStream (8 * voice.size()), left (voice.size()), right (voice.size());
        for (size_t i = 0; i < voice.size(); ++i)
            std::copy (shifts.begin(), shifts.end(), shiftStream.begin() + 8 * (long) i);
        for (int start = 0; start < (int) voice.size(); start += kBlock)
            harmony.render (voice.data() + start, pitch.data() + start, shiftStream.data() + 8 * start,
                            left.data() + start, right.data() + start, std::min (kBlock, (int) voice.size() - start));

        // Starts 0.3 s after the vowel ends, so the delayed vowel and its fade are gone and the
        // noise alone is measured. Taking both channels together makes the result independent of
        // the pan.
        const auto passed = std::hypot (ostrel::test::rms (left.data() + seconds (0.8), seconds (0.2)),
                                        ostrel::test::rms (right.data() + seconds (0.8), seconds (0.2)));
        const auto asked = 1.4 * ostrel::test::rms (voice.data() + seconds (0.8), seconds (0.2));
        // The tolerance is absolute: with a breath of 0.5 the share may lie between 0.17 and 0.23.
        // The two Classic cases differ in breath alone and expect the same share.
        EXPECT_NEAR (passed / asked, c.share, 0.03) << "singer " << c.singer << ", breath " << c.breath;
    }
}

TEST (NaturalHarmony, PansByTheEqualPowerLaw)
{
    const struct
    {
        int singer;
        bool recordBalance;
        float pan;
        // The pan that should be heard. For Classic, 0.5 x 1.3 is 0.65, while 0.9 x 1.3 would be
        // 1.17 and is held at 1.
        float effectivePan;
    } cases[]{
        {Singer::studio, false, -1.0f, -1.0f}, {Singer::studio, false, -0.5f, -0.5f},
        {Singer::studio, false, 0.0f, 0.0f},   {Singer::natural, true, 0.7f, 0.7f},
        {Singer::studio, false, 1.0f, 1.0f},   {Singer::classic, true, 0.5f, 0.65f}, // Classic widens by 1.3
        {Singer::classic, true, 0.9f, 1.0f},
    };

    for (const auto& c : cases)
    {
        HarmonyRig rig;
        rig.harmony.singing.singer = c.singer;
        rig.harmony.singing.recordBalance = c.recordBalance;
        rig.voiceOn (2, c.pan);
        rig.render (ostrel::test::harmonicTone (220.0, seconds (0.6), kRate), 220.0f, onlyVoice (2, 7.0f));

        const auto l = ostrel::test::rms (rig.left.data() + seconds (0.3), seconds (0.3));
        const auto r = ostrel::test::rms (rig.right.data() + seconds (0.3), seconds (0.3));
        // Pan -1 gives 0 degrees and full left, 0 gives 45 degrees and equal channels, 1 gives 90
        // degrees and full right. An effective 0.65 gives 74.25 degrees, so about 0.271 left and
        // 0.962 right.
        const auto angle = (c.effectivePan + 1.0) * std::numbers::pi / 4.0;
        // The checks below divide by this sum, so the voice must really sound first. Dividing by
        // it also cancels the level, which leaves the pan alone to be compared.
        ASSERT_GT (std::hypot (l, r), 0.05) << c.pan;
        EXPECT_NEAR (l / std::hypot (l, r), std::cos (angle), 1.0e-4) << c.pan;
        EXPECT_NEAR (r / std::hypot (l, r), std::sin (angle), 1.0e-4) << c.pan;
    }
}

TEST (NaturalHarmony, FallsSilentAndIdleOnceEveryVoiceIsOff)
{
    HarmonyRig rig;
    // A prepared renderer starts with its voices off, so it is idle before the first block.
    EXPECT_TRUE (rig.harmony.isIdle());

    const auto tone = ostrel::test::harmonicTone (220.0, seconds (0.5), kRate);
    Shifts shifts{4.0f, 7.0f, -12.0f, kOff, kOff, kOff, kOff, kOff};
    // Switches on the three voices that have a shift, panned at -0.5, 0 and 0.5.
    for (int k = 0; k < 3; ++k)
        rig.voiceOn (k, 0.5f * (float) (k - 1));
    rig.render (tone, 220.0f, shifts);
    EXPECT_GT (ostrel::test::rms (rig.left.data() + seconds (0.25), seconds (0.25)), 0.05);
    EXPECT_FALSE (rig.harmony.isIdle());

    // Switched off, the voices fade with their gates: not idle at first, then idle within the gate's
    // fall, and silent from then on.
    rig.allOff();
    const std::vector<float> block (tone.begin(), tone.begin() + kBlock);
    // Without this the level check below would read the start of the earlier render instead of the
    // first block after the switch-off.
    rig.left.clear();
    rig.render (block, 220.0f, shifts);
    EXPECT_FALSE (rig.harmony.isIdle());
    EXPECT_GT (ostrel::test::rms (rig.left.data(), kBlock), 0.001);

    // Starts at 1 because the block rendered above counts as part of the fade.
    int blocks = 1;
    // The limit of 187 blocks, just under a second, ends the loop even if the renderer stays busy;
    // the check after it then fails.
    for (; blocks < seconds (1.0) / kBlock && !rig.harmony.isIdle(); ++blocks)
        rig.render (block, 220.0f, shifts);
    EXPECT_TRUE (rig.harmony.isIdle());
    // Allows at most 131 blocks, 33536 of the 33600 samples in 0.7 s.
    EXPECT_LT (blocks * kBlock, seconds (0.7));

    // Both channels are cleared, since the loop below uses one index and the size of left for the
    // two.
    rig.left.clear();
    rig.right.clear();
    rig.render (tone, 220.0f, shifts);
    EXPECT_TRUE (rig.harmony.isIdle());
    for (size_t i = 0; i < rig.left.size(); ++i)
    {
        // Compares with exact zero while the tone and the shifts are still being fed, so no
        // remainder of a fade or of a grain may get through.
        ASSERT_EQ (rig.left[i], 0.0f) << i;
        ASSERT_EQ (rig.right[i], 0.0f) << i;
    }
}

// Idle follows the switches and the gates, not the loudness: a voice that is on may receive a
// shift at any moment, so the renderer has to keep running.
TEST (NaturalHarmony, VoicesOnWithoutAShiftStaySilentButNotIdle)
{
    HarmonyRig rig;
    rig.harmony.singing.recordBalance = false;
    rig.voiceOn (0);
    rig.voiceOn (1);
    const auto tone = ostrel::test::harmonicTone (220.0, seconds (1.0), kRate);
    Shifts none;
    none.fill (kOff);
    rig.render (tone, 220.0f, none);

    EXPECT_FALSE (rig.harmony.isIdle());
    EXPECT_LT (ostrel::test::rms (rig.left.data() + seconds (0.8), seconds (0.2)), 1.0e-6);
}

TEST (NaturalHarmony, HarmoniesFollowTheVoiceLateByTheLatency)
{
    // A tone with a slow tremolo at unison: the harmony's envelope lags the voice's by the latency.
    HarmonyRig rig;
    rig.harmony.singing.singer = Singer::synthetic;
    rig.harmony.singing.recordBalance = false;
    rig.voiceOn (0);
    auto voice = ostrel::test::harmonicTone (200.0, seconds (2.0), kRate);
    // The gain swings between 0.2 and 1.0 three times a second. One swing lasts 333 ms, over four
    // times the longest lag tried, so the envelopes can match at one lag within the search.
    for (size_t i = 0; i < voice.size(); ++i)
        voice[i] *= (float) (0.6 + 0.4 * std::sin (2.0 * std::numbers::pi * 3.0 * (double) i / kRate));
    rig.render (voice, 200.0f, onlyVoice (0, 0.0f));

    // Envelopes in 1 ms steps, compared over lags of 0..80 ms.
    const auto envelope = [] (const std::vector<float>& x)
    {
        std::vector<double> e;
        // A window of 240 samples is one full period of the 200 Hz tone, which evens out the
        // waveform and leaves the tremolo.
        for (size_t i = 0; i + 240 <= x.size(); i += 48)
            e.push_back (ostrel::test::rms (x.data() + i, 240));
        return e;
    };
    const auto in = envelope (voice), out = envelope (rig.left);
    const auto correlation = [&] (size_t lag)
    {
        // Skips the first 500 ms and leaves 80 steps free at the end, so out[i + lag] stays in
        // range. From 1996 steps this takes 1416, the same number for every lag.
        const size_t first = 500, count = in.size() - first - 80;
        double meanIn = 0.0, meanOut = 0.0;
        for (size_t i = first; i < first + count; ++i)
        {
            meanIn += in[i] / (double) count;
            meanOut += out[i + lag] / (double) count;
        }
        double sum = 0.0, inEnergy = 0.0, outEnergy = 0.0;
        for (size_t i = first; i < first + count; ++i)
        {
            sum += (in[i] - meanIn) * (out[i + lag] - meanOut);
            inEnergy += (in[i] - meanIn) * (in[i] - meanIn);
            outEnergy += (out[i + lag] - meanOut) * (out[i + lag] - meanOut);
        }
        // Removing the means and dividing by the energies makes the score independent of the
        // harmony's level. The tiny term avoids 0 / 0 when an envelope is flat.
        return sum / std::sqrt (inEnergy * outEnergy + 1.0e-30);
    };

    size_t bestLag = 0;
    for (size_t lag = 1; lag < 80; ++lag)
        if (correlation (lag) > correlation (bestLag))
            bestLag = lag;
    // Dividing by 48 turns samples into milliseconds at this rate; a latency of 1296 gives 27 ms.
    EXPECT_NEAR ((double) bestLag, rig.harmony.latency / 48.0, 5.0); // ms, within a period of the voice
}

TEST (NaturalHarmony, NonFiniteOrHugeInputNeverReachesTheOutput)
{
    HarmonyRig rig;
    // All voices run, panned from -1 upwards in steps of 0.25, so a bad value in any one of them
    // would show in the sum.
    for (int k = 0; k < NaturalHarmony::numVoices; ++k)
        rig.voiceOn (k, -1.0f + 0.25f * (float) k);

    const auto inf = std::numeric_limits<float>::infinity();
    auto voice = ostrel::test::harmonicTone (220.0, seconds (0.5), kRate);
    // Since 97 leaves a remainder of 1 when divided by 3, successive hits at 0, 97 and 194 give
    // NaN, infinity and 1e30 in turn.
    for (size_t i = 0; i < voice.size(); i += 97)
        voice[i] = (i % 3 == 0) ? kOff : (i % 3 == 1) ? inf : 1.0e30f;

    std::vector<float> pitch (voice.size()), shifts (8 * voice.size()), l (voice.size()), r (voice.size());
    const float pitches[]{220.0f, kOff, inf, -5.0f, 1.0e9f, 0.0f};
    const float wild[]{4.0f, kOff, inf, -inf, 1.0e9f, -7.0f, 12.0f, 3.0f};
    for (size_t i = 0; i < voice.size(); ++i)
    {
        // The pitch changes every 300 samples and the shifts move on by one voice every 500, so
        // each voice meets every wild shift within 4000 samples, under changing pitches.
        pitch[i] = pitches[(i / 300) % 6];
        for (size_t k = 0; k < 8; ++k)
            shifts[8 * i + k] = wild[(k + i / 500) % 8];
    }
    // The whole signal goes in as one call of 24000 samples, so this also covers a block far
    // longer than kBlock.
    rig.harmony.render (voice.data(), pitch.data(), shifts.data(), l.data(), r.data(), (int) voice.size());
    for (size_t i = 0; i < voice.size(); ++i)
        ASSERT_TRUE (std::isfinite (l[i]) && std::isfinite (r[i])) << i;

    // Clean input afterwards sounds again.
    rig.render (ostrel::test::harmonicTone (220.0, seconds (0.5), kRate), 220.0f, onlyVoice (3, 7.0f));
    for (const auto x : rig.left)
        ASSERT_TRUE (std::isfinite (x));
    EXPECT_GT (ostrel::test::rms (rig.left.data() + seconds (0.3), seconds (0.2)), 0.02);
}

TEST (NaturalHarmony, AbsentPitchAndShiftStreamsLeaveTheBusSilent)
{
    NaturalHarmony harmony;
    harmony.prepare (kRate);
    harmony.voices[0].on = true;
    const auto voice = ostrel::test::harmonicTone (220.0, seconds (0.8), kRate);
    std::vector<float> l (voice.size()), r (voice.size());
    // Null is allowed for both streams and counts as no pitch and no shift, although the voice is
    // on.
    harmony.render (voice.data(), nullptr, nullptr, l.data(), r.data(), (int) voice.size());
    EXPECT_LT (ostrel::test::rms (l.data() + seconds (0.6), seconds (0.2)), 1.0e-6);
}

TEST (NaturalHarmony, LeadDelayAndAlignedPitchAreLateByTheLatency)
{
    NaturalHarmony harmony;
    harmony.prepare (kRate);
    const auto latency = harmony.latency;
    // Stops the test if the latency changes, since that would move every position checked below.
    // At 48 kHz it is 27 ms.
    ASSERT_EQ (latency, 1296);
    EXPECT_EQ (harmony.ringSize(), 32768);

    const int n = 1000;
    std::vector<float> voice ((size_t) n, 0.0f), pitch ((size_t) n), l ((size_t) n), r ((size_t) n);
    std::vector<float> leadL ((size_t) n), leadR ((size_t) n), aligned ((size_t) n);
    // Runs on over the four chunks, so each value names the sample it came from and a jump at a
    // chunk's edge is noticed.
    int t = 0;
    for (int chunk = 0; chunk < 4; ++chunk)
    {
        for (int i = 0; i < n; ++i, ++t)
        {
            // The offset of 100 tells the first pitch from the zeros that come before any input.
            // The values stay far below 2^24, so floats hold them exactly and the comparisons can
            // be exact.
            pitch[(size_t) i] = 100.0f + (float) t;
            leadL[(size_t) i] = (float) t;
            leadR[(size_t) i] = -(float) t;
        }
        harmony.render (voice.data(), pitch.data(), nullptr, l.data(), r.data(), n);
        harmony.delayByLatency (leadL.data(), leadR.data(), n);
        // Called after render, which is what took in this chunk's pitch; the result belongs to the
        // same n output samples.
        harmony.readAlignedPitch (aligned.data(), n);
        for (int i = 0; i < n; ++i)
        {
            // By now t stands at the chunk's end, so t - n + i is the current sample. The first
            // chunk gives -1296 to -297, all zeros; in the second, source reaches 0 at i = 296.
            const auto source = t - n + i - latency;
            ASSERT_EQ (leadL[(size_t) i], source >= 0 ? (float) source : 0.0f) << source;
            ASSERT_EQ (leadR[(size_t) i], source >= 0 ? -(float) source : 0.0f) << source;
            ASSERT_EQ (aligned[(size_t) i], source >= 0 ? 100.0f + (float) source : 0.0f) << source;
        }
    }
}
} // namespace
