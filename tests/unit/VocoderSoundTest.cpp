// What the vocoder sounds like: it follows a voice's formants, its drum carriers strike on every onset,
// its noise carriers breathe the voice, and the "Whisper" and "Robot" eras swap every lane's carrier.
#include "dsp/vocoder/EngineChoices.h"
#include "dsp/vocoder/OstrelEngine.h"
#include "tests/support/SpaceRig.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace ostrel;
using test::Spectrum;

constexpr double kRate = 48000.0;

std::vector<float> vowelWithFormants (double f0, double seconds, double f1, double f2)
{
    return test::formantVowel (kRate, f0, seconds, f1, f2);
}

// The vocoder alone (no sibilance pass-through, no era colour unless asked), every lane on `carrierChoice`
// at full level unless `lanes` sets them one by one.
struct Vocoder
{
    std::unique_ptr<OstrelEngine> engine = std::make_unique<OstrelEngine>();
    EngineParams params;

    explicit Vocoder (int carrierChoice, int eraChoice = era::cleanDigital)
    {
        engine->prepare (kRate);
        params.era = eraChoice;
        params.sib = 0.0f;
        params.range = 8.0f;
        params.keyAuto = false;
        params.root = 0;
        for (int lane = 0; lane < 4; ++lane)
        {
            params.carrier[lane] = carrierChoice;
            params.level[lane] = 100.0f;
        }
    }

    std::vector<float> run (const std::vector<float>& voice)
    {
        std::vector<float> left (voice.size()), right (voice.size());
        const Transport transport;
        for (size_t i = 0; i < voice.size(); i += 256)
            engine->process (voice.data() + i, nullptr, nullptr, nullptr, left.data() + i, right.data() + i,
                             (int) std::min<size_t> (256, voice.size() - i), params, transport, nullptr, nullptr);
        return left;
    }
};

// Energy of the spectrum within a sixth of an octave of hz.
double energyNear (const Spectrum& s, double hz)
{
    double energy = 0.0;
    for (size_t k = 0; k < s.bins.size(); ++k)
        if (const auto f = (double) k * s.binHz; f > hz / 1.12 && f < hz * 1.12)
            energy += (double) s.bins[k] * s.bins[k];
    return energy;
}

double rmsOf (const std::vector<float>& x, double from, double seconds)
{
    return test::stereoRms (test::monoSignal (x), (int) (from * kRate), (int) (seconds * kRate));
}

// The best normalised autocorrelation of x over lags of 2 to 20 ms: near 1 for a periodic sound.
double periodicity (const std::vector<float>& x, double from, int* bestLag = nullptr)
{
    const auto first = (int) (from * kRate), length = (int) (0.2 * kRate);
    double best = -1.0;
    for (int lag = (int) (0.002 * kRate); lag < (int) (0.02 * kRate); ++lag)
    {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (int i = first; i < first + length; ++i)
        {
            const double a = x[(size_t) i], b = x[(size_t) (i + lag)];
            xy += a * b;
            xx += a * a;
            yy += b * b;
        }
        if (const auto r = xy / std::sqrt (xx * yy + 1.0e-30); r > best)
        {
            best = r;
            if (bestLag != nullptr)
                *bestLag = lag;
        }
    }
    return best;
}

TEST (VocoderSound, FollowsTheFormantsOfTheVoice)
{
    // "ah" (formants at 800 and 1200 Hz), then "ee" (300 and 2300 Hz), on noise: each vowel's formants
    // stand 10 dB above the other's in the output.
    Vocoder vocoder (carrier::noise);
    const auto out = vocoder.run (
        test::concat ({vowelWithFormants (150.0, 0.8, 800.0, 1200.0), vowelWithFormants (150.0, 0.8, 300.0, 2300.0)}));
    const Spectrum ah (out.data() + (int) (0.4 * kRate), 14, kRate), ee (out.data() + (int) (1.2 * kRate), 14, kRate);
    EXPECT_GT (energyNear (ah, 800.0), 10.0 * energyNear (ah, 300.0));
    EXPECT_GT (energyNear (ah, 1200.0), 10.0 * energyNear (ah, 2300.0));
    EXPECT_GT (energyNear (ee, 300.0), 10.0 * energyNear (ee, 800.0));
    EXPECT_GT (energyNear (ee, 2300.0), 10.0 * energyNear (ee, 1200.0));
}

TEST (VocoderSound, DrumCarriersStrikeOnEveryOnset)
{
    // Two plosive bursts on the plosive lane's drum: each strikes it, and it rings out as that drum
    // does (the kick long and low, the click at once, the snare in between).
    const struct
    {
        const char* name;
        int drum;
        double ringAt, ringLeast, ringMost; // the level ringAt s after the onset, against the first 10 ms
    } drums[]{{"kick", carrier::kick, 0.3, 0.05, 1.0},
              {"click", carrier::click, 0.06, 0.0, 0.02},
              {"snare", carrier::snare, 0.06, 0.1, 0.6}};
    const auto burst = test::whiteNoise (kRate, 0.02, 0.3f);
    const auto voice = test::concat (
        {test::silence (kRate, 0.3), burst, test::silence (kRate, 0.5), burst, test::silence (kRate, 0.5)});
    for (const auto& d : drums)
    {
        Vocoder vocoder (carrier::muted);
        vocoder.params.carrier[classPlosive] = d.drum;
        const auto out = vocoder.run (voice);
        for (const auto onset : {0.3, 0.82})
        {
            const auto strike = rmsOf (out, onset, 0.01);
            EXPECT_GT (strike, 2.0 * rmsOf (out, onset - 0.1, 0.1) + 0.05) << d.name << " at " << onset;
            const auto ring = rmsOf (out, onset + d.ringAt, 0.04) / strike;
            EXPECT_GE (ring, d.ringLeast) << d.name << " at " << onset;
            EXPECT_LE (ring, d.ringMost) << d.name << " at " << onset;
        }
    }

    // The kick's pitch falls as it rings.
    Vocoder kick (carrier::muted);
    kick.params.carrier[classPlosive] = carrier::kick;
    const auto out = kick.run (voice);
    const Spectrum early (out.data() + (int) (0.3 * kRate), 11, kRate),
        late (out.data() + (int) (0.5 * kRate), 11, kRate);
    const auto strongest = [] (const Spectrum& s)
    {
        size_t best = 1;
        for (size_t k = 1; k < s.bins.size(); ++k)
            if (s.bins[k] > s.bins[best])
                best = k;
        return (double) best * s.binHz;
    };
    EXPECT_GT (strongest (early), 1.5 * strongest (late));
    EXPECT_LT (strongest (late), 80.0);
}

TEST (VocoderSound, NoiseCarriersBreatheTheVoice)
{
    // On a sung vowel the noise carriers leave no pitch; noise keeps the vowel's formants, the hi-hat
    // keeps only the top and the shaker little below 1 kHz.
    const auto voice = vowelWithFormants (150.0, 1.0, 800.0, 1200.0);
    const struct
    {
        const char* name;
        int choice;
        double belowTwoLeast, belowTwoMost, belowOneMost; // shares of the energy below 2 and 1 kHz
    } carriers[]{{"noise", carrier::noise, 0.5, 1.0, 1.0},
                 {"hi-hat", carrier::hiHat, 0.0, 0.01, 0.01},
                 {"shaker", carrier::shaker, 0.0, 1.0, 0.15}};
    for (const auto& c : carriers)
    {
        Vocoder vocoder (c.choice);
        const auto out = vocoder.run (voice);
        EXPECT_LT (periodicity (out, 0.5), 0.5) << c.name;
        const Spectrum s (out.data() + (int) (0.35 * kRate), 14, kRate);
        const auto belowTwo = s.share (1000.0, 1000.0, 20.0, 23000.0), belowOne = s.share (500.0, 500.0, 20.0, 23000.0);
        EXPECT_GE (belowTwo, c.belowTwoLeast) << c.name;
        EXPECT_LE (belowTwo, c.belowTwoMost) << c.name;
        EXPECT_LE (belowOne, c.belowOneMost) << c.name;
    }
}

TEST (VocoderSound, WhisperAndRobotSwapEveryLanesCarrier)
{
    // Whatever the lanes' carriers, "Whisper" breathes the voice on noise and "Robot" sings it on a
    // drone on the key root (C3 for C, A3 for A).
    const auto voice = vowelWithFormants (220.0, 1.0, 800.0, 1200.0);
    const auto differs = [] (const std::vector<float>& a, const std::vector<float>& b)
    {
        double difference = 0.0, level = 0.0;
        for (size_t i = 0; i < a.size(); ++i)
        {
            difference += std::pow ((double) a[i] - b[i], 2.0);
            level += (double) a[i] * a[i];
        }
        return std::sqrt (difference / (level + 1.0e-30));
    };

    const auto whisperOnPad = Vocoder (carrier::pad, era::whisper).run (voice);
    EXPECT_LT (differs (whisperOnPad, Vocoder (carrier::sawChoir, era::whisper).run (voice)), 1.0e-6);
    EXPECT_LT (differs (whisperOnPad, Vocoder (carrier::noise).run (voice)), 1.0e-3);
    EXPECT_LT (periodicity (whisperOnPad, 0.5), 0.5);

    for (const auto& [root, droneHz] : {std::pair{0, 130.81}, {9, 220.0}})
    {
        Vocoder robot (carrier::pad, era::robot), robotOnNoise (carrier::noise, era::robot);
        robot.params.root = robotOnNoise.params.root = root;
        const auto out = robot.run (voice);
        EXPECT_LT (differs (out, robotOnNoise.run (voice)), 1.0e-6) << root;
        int lag = 0;
        EXPECT_GT (periodicity (out, 0.5, &lag), 0.9) << root;
        EXPECT_NEAR (kRate / lag, droneHz, 1.0) << root;
    }
}
} // namespace
