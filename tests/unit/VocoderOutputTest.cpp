// The band synthesis and the vocoder's output stage: carrier normalisation, level match, era colours,
// the soft clip, and the engine end to end in "Vocoder" mode.
#include "dsp/core/VectorKernels.h"
#include "dsp/core/DspMath.h"
#include "dsp/vocoder/EngineChoices.h"
#include "dsp/vocoder/EngineOutputStage.h"
#include "dsp/vocoder/EraColour.h"
#include "dsp/vocoder/OstrelEngine.h"
#include "dsp/core/SoftClip.h"
#include "tests/support/RealTimeCounters.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using namespace ostrel;

// Tests the output path from the inside out: one synthesis band fed by hand, then the output
// stage's level match, the soft clip and the era colour, and last the whole engine. The lower
// tests set coefficients and gains themselves and compare with values worked out beforehand. The
// engine tests run in blocks of up to 256 samples and check broader properties: silence stays
// silent, a freeze survives a reset, the output stays finite and bounded, and processing passes
// the real-time watch.
constexpr double kRate = 48000.0;

// Peak output of one band at 100 Hz (control gain 1) for a carrier, after a settling second.
float bandPeakFor (const std::vector<float>& carrier)
{
    auto bands = std::make_unique<BandBank>();
    auto& band = *bands;
    band.freq[0] = 100.0f;
    Biquad design;
    design.setBandPass (100.0, kRate, 4.0);
    // Analysis and both synthesis sides get the same band-pass in two sections each; index 0 is
    // the single band in use.
    for (auto* filters : { band.analysis, band.synthL, band.synthR })
        for (int i = 0; i < 2; ++i)
            filters[i].setCoefficients (0, design);
    band.attack[0] = band.release[0] = band.rmsCoef[0] = 0.01f;
    // Control and applied gain start equal at 1, so no gain ramp from zero mixes into the measured
    // peak.
    band.controlGain[0] = band.appliedGain[0] = 1.0f;
    band.gainL[0] = band.gainR[0] = 1.0f;

    EngineOutputStage stage;
    stage.prepare (kRate);
    const TrackerCoefficients trackers { (float) onePole (0.012, kRate), (float) onePole (0.2, kRate) };
    float peak = 0.0f;
    for (size_t i = 0; i < carrier.size(); ++i)
    {
        // Has to run before the floors are read, so that they already include the current carrier
        // sample.
        stage.followCarrier (carrier[i], carrier[i], (float) onePole (0.05, kRate));
        const BandCarrier c { carrier[i], carrier[i], false, stage.floorL(), stage.floorR() };
        const auto out = vectorKernels().synthesiseBands (band, 1, 0.0f, c, trackers);
        EXPECT_TRUE (std::isfinite (out.left));
        // The first 24000 samples are left out while filters and trackers settle. A carrier of
        // half a second or less would therefore give a peak of 0.
        if (i > (size_t) kRate / 2)
            peak = std::max (peak, std::abs (out.left));
    }
    return peak;
}

TEST (BandSynthesis, ACarrierBandWithoutEnergyIsScaledByTheFloorNotItsOwnLevel)
{
    // The carrier's peak is only 0.5, so an output above 1 shows that the band was scaled up.
    EXPECT_GT (bandPeakFor (test::sine (kRate, 100.0, 1.0, 0.5f)), 1.0f); // normalised to its tracked level
    // Only a trace of 5000 Hz gets through a band at 100 Hz. Divided by its own tiny level it
    // would come out as loud as the tone above; the floor, which follows the whole carrier, keeps
    // it small.
    EXPECT_LT (bandPeakFor (test::sine (kRate, 5000.0, 1.0, 0.5f)), 0.01f);
    // Exactly zero and, through the check in the loop, finite: a silent carrier must not end in a
    // division of zero by zero.
    EXPECT_EQ (bandPeakFor (test::silence (kRate, 1.0)), 0.0f);
}

TEST (VocoderOutput, LevelMatchFollowsTheVoiceWithinItsLimits)
{
    struct Case
    {
        float voice, sum;
        bool frozen;
        float makeup; // after ten seconds
    } cases[] {
        { 0.2f, 0.1f, false, 2.0f },
        { 0.5f, 0.0f, false, 16.0f },  // an empty band sum: at most 16
        { 0.001f, 1.0f, false, 0.05f }, // a loud band sum: at least 0.05
        { 0.2f, 0.1f, true, 1.0f },    // frozen: held
        { 0.0f, 0.1f, false, 1.0f },   // silent voice: held
    };
    for (const auto& c : cases)
    {
        EngineOutputStage stage;
        stage.prepare (kRate);
        // The gain moves slowly towards voice / sum, here 0.2 / 0.1 = 2, so it gets 480000 samples
        // to arrive.
        for (int s = 0; s < 10 * (int) kRate; ++s)
            stage.matchLevel (c.voice, c.sum, c.sum, c.frozen);
        // The tolerance is 2 percent of the expected gain, since the targets reach from 0.05 to
        // 16.
        EXPECT_NEAR (stage.makeupGain, c.makeup, 0.02f * c.makeup) << c.voice << " " << c.sum << " " << c.frozen;
    }
}

TEST (VocoderOutput, SoftClipBound)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Up to 2 the input passes unchanged; above that the excess is bent by 0.2 * tanh (excess /
    // 0.2). For 2.2 this gives 2 + 0.2 * tanh (1), about 2.152, and huge values end at 2.2.
    // Infinity and NaN become 0, not the limit.
    const std::pair<float, float> cases[] { { 1.5f, 1.5f }, { -1.99f, -1.99f }, { 2.2f, 2.0f + 0.2f * std::tanh (1.0f) },
                                            { 1e9f, 2.2f }, { -50.0f, -2.2f }, { inf, 0.0f },
                                            { std::numeric_limits<float>::quiet_NaN(), 0.0f } };
    for (auto [in, out] : cases)
        EXPECT_FLOAT_EQ (softClip (in), out) << in;
}

TEST (EraColour, LofiRadioHoldsAndCrushesByDrive)
{
    struct Case
    {
        float drive;
        int hold;    // samples between new values minus one
        float steps; // quantisation steps per unit
    } cases[] { { 0.0f, 0, 4096.0f }, { 100.0f, 5, 32.0f }, { 20.0f, 1, std::exp2 (12.0f - 1.4f) } };
    // The three rows fit a resolution of 12 - 7 * drive / 100 bits and a hold of 5 * drive / 100
    // samples: drive 20 gives 10.6 bits, about 1552 steps, and a hold of 1.
    for (const auto& c : cases)
    {
        EngineOutputStage stage;
        stage.prepare (kRate);
        EngineParams p;
        p.era = era::lofiRadio;
        p.drive = c.drive;
        // Added noise would move the output off the quantisation steps checked below.
        p.noise = 0.0f;
        WhiteNoise noise;
        const auto voice = test::vowel (kRate, 440.0, 0.05, 0.5f);
        std::vector<float> out;
        for (float x : voice)
        {
            float l = x, r = x;
            colourByEra (stage, p, 0.0f, noise, kRate, l, r);
            out.push_back (l);
        }
        std::vector<size_t> changes; // where a new value is taken: all one hold period apart
        for (size_t i = 0; i < out.size(); ++i)
        {
            const float scaled = out[i] * c.steps;
            // A quantised value times the steps per unit is a whole number, apart from float
            // rounding.
            EXPECT_NEAR (scaled, std::round (scaled), 1e-3f) << c.drive << " " << i;
            if (i > 0 && std::abs (out[i] - out[i - 1]) > 0.0f)
                changes.push_back (i);
        }
        // Without this, an output that hardly changes would pass the check below with little or
        // nothing to compare.
        ASSERT_GT (changes.size(), 10u);
        // New values are due every hold + 1 samples. At drive 100 that is every sixth sample, so
        // all change positions leave the same remainder when divided by 6. Equal neighbours
        // produce no entry, which does no harm here.
        for (auto i : changes)
            EXPECT_EQ (i % (size_t) (c.hold + 1), changes[0] % (size_t) (c.hold + 1)) << c.drive << " " << i;
    }
}

// The tweak is a plain function pointer, so the lambdas in the table cannot capture anything. It
// runs after era and first carrier are set and may therefore override them.
struct Style
{
    const char* name;
    int era, carrier0;
    void (*tweak) (EngineParams&);
};

TEST (VocoderEngine, SilenceInKeepsTheOutputSilentAndTheMakeup)
{
    auto engine = std::make_unique<OstrelEngine>();
    engine->prepare (kRate);
    EngineParams p;
    p.era = era::cleanDigital;
    const std::vector<float> voice (256 * 200, 0.0f);
    std::vector<float> outL (256), outR (256);
    for (size_t i = 0; i < voice.size(); i += 256)
    {
        engine->process (voice.data() + i, nullptr, nullptr, nullptr, outL.data(), outR.data(), 256, p, {}, nullptr,
                         nullptr);
        for (size_t s = 0; s < 256; ++s)
            ASSERT_EQ (std::abs (outL[s]) + std::abs (outR[s]), 0.0f) << i + s;
    }
    // The make-up is held during silence; if it adapted, it would have left its starting value of
    // 1 in these 51200 samples.
    EXPECT_EQ (engine->outputStage.makeupGain, 1.0f);
    for (int b = 0; b < engine->published.bandCount.load(); ++b)
        EXPECT_EQ (engine->published.bandLevel[(size_t) b].load(), 0.0f);
}

// Freeze on through a reset (the audio guard's, or a new preparation): once the voice is back the
// vocoder sounds again and holds what it heard, without freeze having to be switched off and on.
TEST (VocoderEngine, AFreezeHeldAcrossAResetSoundsAgain)
{
    auto engine = std::make_unique<OstrelEngine>();
    engine->prepare (kRate);
    EngineParams p;
    p.freeze = true;
    const auto sing = [&] (const std::vector<float>& voice)
    {
        std::vector<float> outL (voice.size()), outR (voice.size());
        // Only whole blocks are processed. A second of 48000 samples holds 187 of them, so the
        // last 128 output samples stay zero, equally in both runs that are compared.
        for (size_t i = 0; i + 256 <= voice.size(); i += 256)
            engine->process (voice.data() + i, nullptr, nullptr, nullptr, outL.data() + i, outR.data() + i, 256, p, {},
                             nullptr, nullptr);
        return outL;
    };
    const auto rmsOf = [] (const std::vector<float>& x, size_t from)
    {
        double sum = 0.0;
        for (size_t i = from; i < x.size(); ++i)
            sum += (double) x[i] * x[i];
        return std::sqrt (sum / (double) (x.size() - from));
    };
    const auto voice = test::vowel (kRate, 220.0, 1.0);
    // Only the second half is measured, so the start after a fresh or reset state does not count.
    const auto before = rmsOf (sing (voice), voice.size() / 2);
    ASSERT_GT (before, 1e-3);

    // The freeze parameter stays on throughout, so the engine gets no off-to-on change that could
    // start a new capture.
    engine->reset();
    const auto after = rmsOf (sing (voice), voice.size() / 2);
    EXPECT_GT (after, 0.25 * before);
    EXPECT_GT (engine->bands.controlGain[5], 0.0f);

    // Frozen again: silence in keeps the captured bands.
    sing (test::silence (kRate, 0.3));
    // The gain is still above zero after 0.3 s without a voice, so it comes from the capture and
    // not from the input.
    EXPECT_GT (engine->bands.controlGain[5], 0.0f);
}

TEST (VocoderEngine, AVoiceComesOutFiniteAndAtASensibleLevelInEveryStyle)
{
    const Style styles[] {
        { "Analog Bank, pad", era::analogBank, carrier::pad, [] (EngineParams&) {} },
        { "Clean, saw choir", era::cleanDigital, carrier::sawChoir, [] (EngineParams&) {} },
        { "Lo-fi, noise", era::lofiRadio, carrier::noise, [] (EngineParams& p) { p.drive = 60.0f; } },
        { "Talkbox, song chords", era::talkbox, carrier::songChords, [] (EngineParams&) {} },
        { "Retro 78, drift", era::retro78, carrier::pad, [] (EngineParams& p) { p.drift = 100.0f; } },
        { "Whisper", era::whisper, carrier::pad, [] (EngineParams&) {} },
        { "Robot", era::robot, carrier::pad, [] (EngineParams&) {} },
        { "Space, harmony", era::space, carrier::harmony,
          [] (EngineParams& p) {
              p.voices[0] = { true, 8 };
              p.voices[1] = { true, 2, 80.0f, 8.0f, 60.0f };
          } },
        { "HD Spectral, every shaping", era::hdSpectral, carrier::sawChoir,
          [] (EngineParams& p) {
              p.bands = 64;
              p.seqOn = true;
              p.morph = 60.0f;
              p.smear = 80.0f;
              p.hold = 50.0f;
              p.bwidth = 50.0f;
          } },
    };
    const auto voice = test::concat ({ test::vowel (kRate, 196.0, 1.5), test::whiteNoise (kRate, 0.1, 0.1f),
                                       test::vowel (kRate, 220.0, 1.0) });
    double voicePower = 0.0;
    // Only the second half counts, and the output is measured over the same range; otherwise the
    // ratio below would compare different passages.
    for (size_t i = voice.size() / 2; i < voice.size(); ++i)
        voicePower += voice[i] * voice[i];

    for (const auto& style : styles)
    {
        // A new engine for each style, so no make-up gain or band state carries over from the one
        // before.
        auto engine = std::make_unique<OstrelEngine>();
        engine->prepare (kRate);
        EngineParams p;
        p.era = style.era;
        p.carrier[0] = style.carrier0;
        style.tweak (p);
        Transport transport;
        transport.playing = true;

        std::vector<float> outL (voice.size()), outR (voice.size());
        for (size_t i = 0; i < voice.size(); i += 256)
        {
            const auto n = std::min<size_t> (256, voice.size() - i);
            engine->process (voice.data() + i, nullptr, nullptr, nullptr, outL.data() + i, outR.data() + i, (int) n, p,
                             transport, nullptr, nullptr);
            // Two quarter notes per second, or 120 beats per minute: a full block moves the
            // position by about 0.0107. Without this the transport would claim to play while its
            // position stood still.
            transport.ppq += (double) n / kRate * 2.0;
        }

        double power = 0.0;
        for (size_t i = 0; i < voice.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (outL[i]) && std::isfinite (outR[i])) << style.name << " " << i;
            // 2.2 is the ceiling of the soft clip.
            ASSERT_LE (std::max (std::abs (outL[i]), std::abs (outR[i])), 2.2f) << style.name;
            if (i >= voice.size() / 2)
                power += 0.5 * (outL[i] * outL[i] + outR[i] * outR[i]);
        }
        const double ratio = std::sqrt (power / voicePower);
        // The ratio is one of amplitudes, so the accepted range runs from about -10.5 dB to +6 dB.
        EXPECT_GT (ratio, 0.3) << style.name;
        EXPECT_LT (ratio, 2.0) << style.name;
    }
}

TEST (VocoderEngine, EveryCarrierAndEraIsRealTimeSafe)
{
    auto engine = std::make_unique<OstrelEngine>();
    auto& e = *engine;
    e.prepare (kRate);
    EngineParams p;
    p.carrier[0] = carrier::harmony;
    p.carrier[1] = carrier::laneSample;
    p.carrier[2] = carrier::kick;
    p.carrier[3] = carrier::midiKeys;
    p.voices[0] = { true, 8 };
    p.seqOn = true;
    p.morph = p.smear = p.hold = 50.0f;
    p.bwidth = 60.0f;
    e.setLaneSample (1, test::vowel (kRate, 300.0, 0.5), 44100.0);
    e.midiKeys[0] = { 62, 0.7f, 0.0f, true, 0.0, 0.006, 0.0, 0.0061 };

    const auto voice = test::concat ({ test::vowel (kRate, 220.0, 0.2), test::whiteNoise (kRate, 0.05, 0.3f) });
    std::vector<float> outL (voice.size()), outR (voice.size());
    const auto call = [&] {
        for (size_t i = 0; i + 256 <= voice.size(); i += 256)
            e.process (voice.data() + i, nullptr, nullptr, nullptr, outL.data() + i, outR.data() + i, 256, p, {},
                       nullptr, nullptr);
    };
    // One pass before the watch starts, so work that belongs only to the first blocks, such as
    // taking over the new lane sample, is not counted.
    call();

    test::RealTimeWatch watch;
    // Covers the era values 0 to 8, as many as the style table above lists; a further era would
    // need a higher bound here.
    for (int eraChoice = 0; eraChoice < 9; ++eraChoice)
    {
        p.era = eraChoice;
        // Alternating freeze makes each step of the loop switch it on or off while running. Era 3
        // also has pad mode, so that pass runs with both.
        p.freeze = eraChoice % 2 == 1;
        p.padMode = eraChoice == 3;
        call();
    }
    // One watch spans all nine passes, so a failure here does not tell which era caused it.
    EXPECT_TRUE (watch.counts().clean());
}

} // namespace
