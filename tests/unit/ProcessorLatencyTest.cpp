// Preparation of the processor: buffers and seeds, the latency it reports and the tail.
#include "tests/support/AudioPathAccess.h"
#include "plugin/audio/TailLength.h"
#include "tests/support/JuceTestEnvironment.h"
#include "tests/support/ParameterAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace
{
using Settings = std::vector<std::pair<const char*, float>>;

// Tests share only the JUCE environment. Those about preparation get a fresh processor from
// prepared(), then compare its reported figures and internal buffers with values worked out by
// hand. The timer test builds its own processor, because it also needs the state before
// preparation. The expected figures depend on the sample rate, so a changed buffer length or ramp
// time shows up as a different sample count.
class ProcessorLatency : public ::testing::Test
{
protected:
    // Settings are plain values in the parameter's own units, such as 40 for dryWet, not
    // normalised ones. Parameters not listed keep their defaults, so an empty list means the
    // default setup.
    std::unique_ptr<OstrelProcessor> prepared (const Settings& settings, double rate = 48000.0, int block = 512)
    {
        auto p = std::make_unique<OstrelProcessor> (Deliverable::midi);
        // The values go in before prepareToPlay, since preparation reads them to choose the
        // latency and to seed crossfades and smoothers. Set afterwards, they would be seen as
        // changes to a running processor.
        for (auto [id, value] : settings)
            ostrel::test::setPlain (p->parameters().tree(), id, value);
        p->prepareToPlay (rate, block);
        return p;
    }

    // The fixture outlives the test body, so the environment is still there when a test's
    // processor is destroyed. The member shares its name with the namespace, yet juce:: still
    // resolves, because lookup before :: skips variables.
    ostrel::test::JuceTestEnvironment juce;
};

// Total latency is the engine's part plus whichever of the harmony and shifter parts the settings
// call for. At 48 kHz the vocoder with a formant-keeping tune gives 240 + 1672 = 1912 samples.
TEST_F (ProcessorLatency, ReportedLatencyAcrossRatesAndSettings)
{
    const struct
    {
        // Samples for each part at this rate. They are listed one by one because they don't scale
        // exactly: harmony has 1296 at 48 kHz but 2576, not 2592, at 96 kHz.
        double rate;
        int engine, harmony, shifter;
    } rates[] { { 44100.0, 221, 1192, 1537 }, { 48000.0, 240, 1296, 1672 }, { 96000.0, 480, 2576, 3327 } };

    const struct
    {
        const char* what;
        Settings settings;
        // Whether each part counts towards the latency in this case. With fixedLat both count
        // whatever the mode, so the figure stays put when the user switches.
        bool harmony, shifter;
    } cases[] {
        { "Real voices", {}, true, false },
        { "Vocoder", { { "engMode", 1 } }, false, false },
        { "Vocoder, tune keeping formants", { { "engMode", 1 }, { "pitchOn", 1 } }, false, true },
        { "Vocoder, plain tune", { { "engMode", 1 }, { "pitchOn", 1 }, { "pitchKeep", 0 } }, false, false },
        { "Vocoder, fixed", { { "engMode", 1 }, { "fixedLat", 1 } }, true, true },
        { "Real voices, tune keeping formants", { { "pitchOn", 1 } }, true, true },
    };

    for (const auto& r : rates)
        for (const auto& c : cases)
        {
            // Names the case and rate in any failure message, as the expectations below are shared
            // by all 18 combinations.
            SCOPED_TRACE (juce::String (c.what) + " at " + juce::String (r.rate));
            const auto p = prepared (c.settings, r.rate);
            const auto fx = (c.harmony ? r.harmony : 0) + (c.shifter ? r.shifter : 0);
            EXPECT_EQ (p->engineLatency(), r.engine);
            EXPECT_EQ (internals (*p).currentFxLatency(), fx);
            EXPECT_EQ (p->getLatencySamples(), r.engine + fx);
            EXPECT_EQ (p->published().reportedLatency.load(), r.engine + fx);
            EXPECT_EQ (internals (*p).engineDelayRing.getNumSamples(), r.engine);
            // The dry ring is sized for the largest possible delay plus one sample, whatever the
            // current settings: 240 + 1296 + 1672 + 1 = 3209 at 48 kHz. A later change of settings
            // therefore needs no new allocation.
            EXPECT_EQ (internals (*p).dryRing.getNumSamples(), r.engine + r.harmony + r.shifter + 1);
        }

    EXPECT_EQ (prepared ({})->getLatencySamples(), 1536); // 240 + 1296 at 48 kHz
}

// The callback is called directly, so the test depends on neither a running timer nor a message
// loop.
TEST_F (ProcessorLatency, TimerReportsLatencyChanges)
{
    auto p = std::make_unique<OstrelProcessor> (Deliverable::audioEffect);
    p->timerCallback();
    EXPECT_EQ (p->getLatencySamples(), 0); // nothing to report before preparation

    p->prepareToPlay (48000.0, 256);
    EXPECT_EQ (p->getLatencySamples(), 1536);

    // Steps build on each other, because the same processor keeps its parameters. The second is
    // still a vocoder and adds 1672 for the tune, giving 1912; the third adds the harmony part
    // through fixedLat, giving 3208.
    const std::pair<Settings, int> steps[] {
        { { { "engMode", 1 } }, 240 },
        { { { "pitchOn", 1 } }, 240 + 1672 },
        { { { "fixedLat", 1 } }, 240 + 1296 + 1672 },
        { { { "pitchOn", 0 }, { "engMode", 0 } }, 240 + 1296 + 1672 }, // fixed: switching changes nothing
        { { { "fixedLat", 0 } }, 1536 },
    };
    for (const auto& [settings, latency] : steps)
    {
        for (auto [id, value] : settings)
            ostrel::test::setPlain (p->parameters().tree(), id, value);
        // Parameter changes after preparation reach the host figure through this callback, so it
        // has to run before the check.
        p->timerCallback();
        EXPECT_EQ (p->getLatencySamples(), latency);
        EXPECT_EQ (p->published().reportedLatency.load(), latency);
    }
}

// The chunk is the announced block size but at least 1, so that an announced size of 0 still
// leaves usable buffers.
TEST_F (ProcessorLatency, PreparationSizesEveryBufferToTheChunk)
{
    for (auto [block, chunk] : { std::pair { 0, 1 }, std::pair { 1, 1 }, std::pair { 512, 512 } })
    {
        const auto p = prepared ({}, 48000.0, block);
        EXPECT_EQ (internals (*p).chunkSize, chunk);
        for (auto* buffer : { &internals (*p).inputBuffer, &internals (*p).leadBuffer, &internals (*p).engineBuffer, &internals (*p).dryDelayed })
        {
            EXPECT_EQ (buffer->getNumChannels(), 2);
            EXPECT_EQ (buffer->getNumSamples(), chunk);
        }
        for (auto* work : { &internals (*p).pitchTrack, &internals (*p).harmonyGain, &internals (*p).nhOutL, &internals (*p).nhOutR, &internals (*p).mainDryL, &internals (*p).mainDryR,
                            &internals (*p).alignedPitch, &internals (*p).harmonyL, &internals (*p).harmonyR })
            EXPECT_EQ (work->size(), (size_t) chunk);
        // Eight gains for each sample of the chunk, so 4096 entries for a chunk of 512.
        EXPECT_EQ (internals (*p).voiceGains.size(), (size_t) (8 * chunk));

        // A host announcing blocks of 0 samples may still send short blocks.
        for (int length : { 1, 7 })
        {
            // Four channels cover the stereo main input and the stereo sidechain. With a chunk of
            // 1, the block of 7 samples is longer than the work buffers and has to be handled in
            // pieces; the test only asks that the call completes.
            juce::AudioBuffer<float> buffer (4, length);
            buffer.clear();
            juce::MidiBuffer midi;
            p->processBlock (buffer, midi);
        }
    }
}

// Preparation must place each crossfade at its end point at once. Starting elsewhere would make
// playback begin with an audible fade between modes.
TEST_F (ProcessorLatency, PreparationSeedsCrossfadesGuardAndSmoothers)
{
    const struct
    {
        Settings settings;
        // Exact end points, 0 or 1. alignMix is 1 with real voices and also with fixedLat, the two
        // cases in which the harmony latency counts.
        float modeMix, alignMix, bypassMix;
    } seeds[] {
        { {}, 0, 1, 0 },
        { { { "engMode", 1 } }, 1, 0, 0 },
        { { { "engMode", 1 }, { "fixedLat", 1 } }, 1, 1, 0 },
        { { { "bypass", 1 } }, 0, 1, 1 },
    };
    for (const auto& s : seeds)
    {
        const auto p = prepared (s.settings);
        EXPECT_EQ (internals (*p).modeMix, s.modeMix);
        EXPECT_EQ (internals (*p).alignMix, s.alignMix);
        EXPECT_EQ (internals (*p).bypassMix, s.bypassMix);
    }

    // The gains are in dB and the mixes in percent: -6 dB becomes about 0.501, and 40 % becomes
    // 0.4.
    const auto p = prepared ({ { "inGain", 0.0005f }, { "outGain", -6.0f }, { "dryWet", 40.0f }, { "mix", 70.0f } });
    EXPECT_EQ (internals (*p).inGainSmooth.getCurrentValue(), 1.0f); // within a thousandth of a dB: exactly unity
    EXPECT_NEAR (internals (*p).outGainSmooth.getCurrentValue(), std::pow (10.0f, -6.0f / 20.0f), 1e-6);
    EXPECT_NEAR (internals (*p).dryWetSmooth.getCurrentValue(), 0.4f, 1e-6);
    EXPECT_NEAR (internals (*p).mixSmooth.getCurrentValue(), 0.7f, 1e-6);
    // The smoothers must already rest on their values; a ramp still under way would be heard as a
    // level change at the start.
    for (auto* smoother : { &internals (*p).inGainSmooth, &internals (*p).outGainSmooth, &internals (*p).dryWetSmooth, &internals (*p).mixSmooth })
        EXPECT_FALSE (smoother->isSmoothing());

    // The figures are times at 48 kHz: 480 samples are 10 ms for a full bypass fade, 960 are 20 ms
    // of fade-in, and 2880 are a 60 ms time constant for the limiter's release.
    EXPECT_FLOAT_EQ (internals (*p).bypassStep, 1.0f / 480.0f);
    EXPECT_EQ (internals (*p).fadeInLength, 960);
    EXPECT_EQ (internals (*p).fadeInGain, 1.0f);
    EXPECT_EQ (internals (*p).limiterGain, 1.0);
    EXPECT_DOUBLE_EQ (internals (*p).limiterRelease, 1.0 - std::exp (-1.0 / 2880.0));
    EXPECT_EQ (internals (*p).muteCountdown, 0);
    EXPECT_EQ (internals (*p).eoGain, 1.0);
    EXPECT_EQ (internals (*p).soloGain, 1.0);
    EXPECT_EQ (internals (*p).measLastSlot, -1);

    // The smoothers ramp over 30 ms from here on.
    internals (*p).inGainSmooth.setTargetValue (2.0f);
    // 30 ms at 48 kHz are 1440 steps. After 1439 the ramp must still be running, and the next call
    // must land on the target.
    for (int i = 0; i < 1439; ++i)
        internals (*p).inGainSmooth.getNextValue();
    EXPECT_TRUE (internals (*p).inGainSmooth.isSmoothing());
    EXPECT_FLOAT_EQ (internals (*p).inGainSmooth.getNextValue(), 2.0f);
}

// Checks the tail formula on plain inputs, with no processor involved.
TEST (TailLength, Rules)
{
    // Each case starts from default inputs and edits only what it names, so no case can affect
    // another.
    const auto tail = [] (auto edit)
    {
        TailInputs in;
        edit (in);
        return tailSeconds (in);
    };
    const auto reverb = [] (TailInputs& in, float size, float shimmer, float pre)
    {
        in.rvbOn = 1;
        in.rvbSize = size;
        in.rvbShimmer = shimmer;
        in.rvbPre = pre;
    };
    const auto delay = [] (TailInputs& in, float time, float feedback)
    {
        in.dlyOn = 1;
        in.dlyTime = time;
        in.dlyFb = feedback;
    };

    // The ratio of the log terms for a delay feedback of 50 %: 0.5 * 0.92 = 0.46 per repeat.
    const auto repeats50 = 1.0 + std::log (0.001) / std::log (0.46);

    const struct
    {
        const char* what;
        double seconds;
        // Each sum starts with a base of 0.5 s. Reverb adds 0.4 s plus up to 3.6 s by size (the
        // factor is 0.125 at size 25), shimmer lengthens it by half, and the pre-delay comes on
        // top. Delay adds its time multiplied by the repeats. The longer of the two counts, unless
        // dlyWash feeds one into the other and they add up. At 95 % feedback a 2 s delay would
        // give about 105 s, hence the cap of 60.
        double expected;
    } cases[] {
        { "real voices, nothing on", tail ([] (auto&) {}), 0.5 },
        { "vocoder, feedback 95", tail ([] (auto& in) { in.engMode = 1; in.feedback = 95; }), 2.5 },
        { "vocoder, feedback 0", tail ([] (auto& in) { in.engMode = 1; in.feedback = 0; }), 0.5 },
        { "frozen vocoder", tail ([&] (auto& in) { in.engMode = 1; in.freeze = 1; reverb (in, 100, 100, 150); delay (in, 6, 95); }), 30.0 },
        { "frozen real voices", tail ([] (auto& in) { in.freeze = 1; }), 0.5 },
        { "reverb", tail ([&] (auto& in) { reverb (in, 100, 0, 150); }), 0.5 + 4.0 + 0.15 },
        { "reverb with shimmer", tail ([&] (auto& in) { reverb (in, 25, 10, 0); }), 0.5 + (0.4 + 3.6 * 0.125) * 1.5 },
        { "reverb size beyond 100", tail ([&] (auto& in) { reverb (in, 300, 0, 0); }), 0.5 + 4.0 },
        { "delay without feedback repeats twice", tail ([&] (auto& in) { delay (in, 3, 0); }), 0.5 + 0.5 * 2 },
        { "delay, 1 bar at 50 %", tail ([&] (auto& in) { delay (in, 6, 50); }), 0.5 + 2.0 * repeats50 },
        { "delay below 30 bpm", tail ([&] (auto& in) { delay (in, 3, 0); in.bpm = 10; }), 0.5 + 2.0 * 2 },
        { "delay above 300 bpm", tail ([&] (auto& in) { delay (in, 3, 0); in.bpm = 600; }), 0.5 + 0.2 * 2 },
        { "delay time beyond the table", tail ([&] (auto& in) { delay (in, 9, 0); }), 0.5 + 2.0 * 2 },
        { "delay washed into reverb", tail ([&] (auto& in) { delay (in, 3, 0); reverb (in, 0, 0, 0); in.dlyWash = 5; }), 0.5 + 1.0 + 0.4 },
        { "reverb longer than the delay", tail ([&] (auto& in) { delay (in, 0, 0); reverb (in, 100, 0, 0); }), 0.5 + 4.0 },
        { "never beyond 60 s", tail ([&] (auto& in) { delay (in, 6, 95); }), 60.0 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (c.seconds, c.expected, 1e-9) << c.what;
}

// The tail is worked out from the current parameters and tempo on each call, so no new preparation
// is needed between the steps.
TEST_F (ProcessorLatency, TailFollowsParametersAndHostTempo)
{
    auto p = prepared ({});
    EXPECT_EQ (p->getTailLengthSeconds(), 0.5);

    for (auto [id, value] : Settings { { "dlyOn", 1 }, { "dlyTime", 3 }, { "dlyFb", 0 } })
        ostrel::test::setPlain (p->parameters().tree(), id, value);
    EXPECT_NEAR (p->getTailLengthSeconds(), 0.5 + 0.5 * 2, 1e-9); // the initial 120 bpm
    // 20 bpm is treated as the lower limit of 30, where a beat lasts 2 s; unlimited it would be 3
    // s.
    internals (*p).published().bpm = 20.0f;
    EXPECT_NEAR (p->getTailLengthSeconds(), 0.5 + 2.0 * 2, 1e-9);

    for (auto [id, value] : Settings { { "engMode", 1 }, { "freeze", 1 }, { "rvbOn", 1 }, { "rvbSize", 100 } })
        ostrel::test::setPlain (p->parameters().tree(), id, value);
    // A frozen vocoder gives exactly 30 s, replacing the delay and reverb sums although both are
    // on.
    EXPECT_EQ (p->getTailLengthSeconds(), 30.0);
}
} // namespace
