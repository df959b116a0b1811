// The audio path after preparation never allocates, frees, locks or calls the system, and bad input
// never reaches the output as a non-finite value.
#include "tests/support/AudioPathAccess.h"
#include "tests/support/FakePlayHead.h"
#include "tests/support/FixedEngineStreams.h"
#include "tests/support/JuceTestEnvironment.h"
#include "tests/support/ParameterAccess.h"
#include "tests/support/RealTimeCounters.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

namespace
{
using ostrel::test::RealTimeCounts;
using ostrel::test::RealTimeWatch;

::testing::AssertionResult isClean (const RealTimeCounts& c)
{
    if (c.clean())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << c.allocations << " allocations, " << c.frees << " frees, " << c.locks
                                         << " locks, " << c.systemCalls << " system calls";
}

// Proves that the counters react at all; without this, the zero counts expected further down would
// mean nothing.
TEST (RealTimeWatch, CountsWhatItWatches)
{
    RealTimeCounts seen;
    {
        RealTimeWatch watch;
        // Two allocations, the vector object and its buffer of 100 floats, and the delete gives
        // both back. The checks below use "at least" for these two counts.
        auto* block = new std::vector<float> (100);
        delete block;
        std::mutex mutex;
        mutex.lock();
        mutex.unlock();
        // Descriptor -1 makes the write fail without output, yet it counts, because the wrapper
        // counts before it forwards.
        [[maybe_unused]] const auto written = ::write (-1, "x", 1);
        // Copied inside the scope and checked outside it, so that whatever the test macros
        // allocate is not part of the result.
        seen = watch.counts();
    }
    EXPECT_GE (seen.allocations, 2);
    EXPECT_GE (seen.frees, 2);
    EXPECT_EQ (seen.locks, 1);
    EXPECT_EQ (seen.systemCalls, 1);

    // A new watch starts from zero even though this thread counted calls a moment ago.
    RealTimeWatch quiet;
    EXPECT_TRUE (quiet.counts().clean());
}

// Runs each test once per Deliverable. The processor gets plain pointers to playHead and streams,
// which are fixture members, so a test must keep the processor in a local variable that is
// destroyed before the fixture.
class RealTimePath : public ::testing::TestWithParam<Deliverable>
{
protected:
    std::unique_ptr<OstrelProcessor> busyProcessor (bool mono)
    {
        auto p = std::make_unique<OstrelProcessor> (GetParam());
        if (mono)
        {
            // The bus layout is changed while the processor is still unprepared, since JUCE does
            // not expect it to change during playback.
            auto layout = p->getBusesLayout();
            layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
            layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
            EXPECT_TRUE (p->setBusesLayout (layout));
        }
        playHead.playAt (3.0, 96.0, 6, 8);
        playHead.info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, 16.0 });
        playHead.info.setIsLooping (true);
        p->setPlayHead (&playHead);

        for (auto [id, value] : { std::pair { "sectionsOn", 1.0f }, { "part", 2.0f }, { "inGain", 3.0f }, { "v2On", 1.0f },
                                  { "v5On", 1.0f }, { "fixedLat", 1.0f }, { "lvlOn", 1.0f }, { "dryWet", 70.0f } })
            ostrel::test::setPlain (p->parameters().tree(), id, value);
        // Harmonies sounding, a compare measurement, eyes-off matching and an order change under way.
        streams.pitchHz = 220.0f;
        streams.shifts[2] = 4.0f;
        streams.shifts[5] = -12.0f;
        p->setEngineStreamOverride (&streams);
        p->requests().measSlotRequest = 1;
        p->requests().eoOn = true;
        // The section runs from 0 to 1e6 and so covers every position the tests play, which is why
        // section index 0 is expected after processing.
        p->session().setSectionsFromVar (
            juce::JSON::parse (R"({"list": [{"start": 0, "end": 1e6, "ov": {"bands": 12, "release": 80, "other": 1}}]})"));
        p->session().setHasPart (1, true);
        internals (*p).engine.setLaneSample (1, std::vector<float> (4800, 0.1f), 48000.0);

        p->prepareToPlay (48000.0, 256);
        // Set after prepareToPlay so that the reversed order is still a pending change when the
        // first block arrives; set earlier, preparation could already take it in.
        p->session().setChainOrder ({ 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 });
        return p;
    }

    // Declared first, so it is constructed before the play head and the streams and destroyed
    // after them.
    ostrel::test::JuceTestEnvironment juce;
    ostrel::test::FakePlayHead playHead;
    ostrel::test::FixedEngineStreams streams;
};

TEST_P (RealTimePath, ProcessBlockAfterPreparationIsRealTimeSafe)
{
    for (bool mono : { false, true })
    {
        auto p = busyProcessor (mono);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 3);
        // All buffers are built and filled before the watch starts, as their allocations would
        // otherwise be counted against the processor.
        std::vector<std::unique_ptr<juce::AudioBuffer<float>>> blocks;
        // Lengths on both sides of the prepared 256: 1 and 7 are far shorter, 1000 is no multiple
        // of it, and 4096 is sixteen times as long.
        for (int length : { 1, 7, 256, 1000, 4096, 256 })
        {
            blocks.push_back (std::make_unique<juce::AudioBuffer<float>> (p->getTotalNumInputChannels(), length));
            for (int ch = 0; ch < blocks.back()->getNumChannels(); ++ch)
                for (int i = 0; i < length; ++i)
                    blocks.back()->setSample (ch, i, 0.3f * std::sin (0.02f * (float) (i + 40 * ch)));
        }

        RealTimeCounts counts;
        {
            RealTimeWatch watch;
            // Three rounds over six blocks make 18 calls. Processing is in place, so the second
            // and third rounds are fed the output of the round before.
            for (int round = 0; round < 3; ++round)
                for (auto& block : blocks)
                {
                    // Positions 3, 4 and 5 stay inside both the loop and the section set up in
                    // busyProcessor.
                    playHead.info.setPpqPosition (3.0 + round);
                    p->processBlock (*block, midi);
                }
            counts = watch.counts();
        }
        EXPECT_TRUE (isClean (counts)) << (mono ? "mono" : "stereo");
        // This check and the next show that the section and the lane sample were really in use, so
        // the clean counts cover those paths too.
        EXPECT_EQ (p->published().sectionIndex.load(), 0);
        EXPECT_NE (internals (*p).engine.laneSamples.current (1), nullptr);
    }
}

TEST_P (RealTimePath, BadInputNeverReachesTheOutputAsNonFinite)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // One processor serves all the bad values, so anything a NaN left behind in its state would
    // also show in the later passes.
    auto p = busyProcessor (false);
    juce::MidiBuffer midi;

    for (float bad : { nan, inf, -inf, 100.0f, -100.0f })
    {
        juce::AudioBuffer<float> buffer (4, 512);
        for (int block = 0; block < 12; ++block)
        {
            // Refilled for each block because processBlock overwrites the buffer. Channel 0 gets
            // the bad value at samples 0, 5, 10 and so on, channel 1 at 1, 6, 11; at 4, 9, 14 all
            // four channels hold 0.2.
            for (int ch = 0; ch < 4; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (ch, i, i % 5 == ch ? bad : 0.2f);
            p->processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << bad << " at " << i;
        }
        // The input level is checked on its own, since it could turn non-finite while the audio
        // stays finite.
        EXPECT_TRUE (std::isfinite (internals (*p).engine.published.inDb.load()));
    }
}

// GoogleTest accepts only unique names made of letters, digits and underscores here.
std::string buildName (const ::testing::TestParamInfo<Deliverable>& info)
{
    return info.param == Deliverable::midi ? "Midi" : "Audio";
}

INSTANTIATE_TEST_SUITE_P (Builds, RealTimePath, ::testing::Values (Deliverable::midi, Deliverable::audioEffect),
                          buildName);
} // namespace
