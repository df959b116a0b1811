// Lane samples crossing from the message thread to the audio thread through the lock-free slots.
#include "dsp/vocoder/OstrelEngine.h"
#include "tests/support/RealTimeCounters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using ostrel::LaneSample;
using ostrel::LaneSampleSlots;
using ostrel::OstrelEngine;

// The values are all alike because the tests tell samples apart by their length.
std::vector<float> samplesOfLength (size_t n)
{
    return std::vector<float> (n, 0.25f);
}

TEST (LaneSampleHandOver, OutOfRangeLanesAndRatesAreHandled)
{
    // Valid lanes are 0 to 3, so -1 and 4 sit just outside on either side. Both hand-overs must be
    // dropped without landing in a neighbouring lane.
    LaneSampleSlots slots;
    slots.setLaneSample (-1, samplesOfLength (4), 44100.0);
    slots.setLaneSample (4, samplesOfLength (4), 44100.0);
    slots.swapPending();
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_EQ (slots.current (lane), nullptr);

    // Pairs of the rate given and the rate stored: zero and negative rates are replaced by 48000.
    const std::pair<double, double> rates[] { { 44100.0, 44100.0 }, { 0.0, 48000.0 }, { -5.0, 48000.0 } };
    for (auto [given, stored] : rates)
    {
        slots.setLaneSample (2, samplesOfLength (8), given);
        slots.swapPending();
        ASSERT_NE (slots.current (2), nullptr);
        EXPECT_EQ (slots.current (2)->sampleRate, stored);
        EXPECT_EQ (slots.current (2)->samples.size(), 8u);
    }
}

TEST (LaneSampleHandOver, ANewerSampleDisplacesOneNeverTaken)
{
    LaneSampleSlots slots;
    slots.setLaneSample (1, samplesOfLength (10), 48000.0);
    {
        // The displaced record and its samples are freed here, on the calling (message) thread.
        ostrel::test::RealTimeWatch watch;
        slots.setLaneSample (1, samplesOfLength (20), 48000.0);
        // Exactly two frees: the waiting record and its sample buffer. Copying the new vector on
        // the way in, instead of moving it, would add a third.
        EXPECT_EQ (watch.counts().frees, 2);
    }
    // Pretends the lane is in the middle of playing, so that the reset to idle done by the swap
    // can be seen. A position kept from the old sample could lie beyond the end of a shorter new
    // one.
    slots.position[1] = 3.0;
    slots.swapPending();
    ASSERT_NE (slots.current (1), nullptr);
    EXPECT_EQ (slots.current (1)->samples.size(), 20u);
    EXPECT_EQ (slots.position[1], LaneSampleSlots::idlePosition);
    EXPECT_EQ (slots.freeRetireSlots(), 32); // there was no current sample to retire
}

TEST (LaneSampleHandOver, AnEmptySampleClearsTheLaneThroughTheRetireSlots)
{
    LaneSampleSlots slots;
    slots.setLaneSample (0, samplesOfLength (10), 48000.0);
    slots.swapPending();
    // An empty vector still travels as a record of its own. The swap then leaves the lane with a
    // null current sample, not with a sample of length zero.
    slots.setLaneSample (0, {}, 48000.0);
    slots.swapPending();

    EXPECT_EQ (slots.current (0), nullptr);
    // This is the case where one swap uses two retire slots: 32 - 2 = 30. It is why a swap wants
    // two free slots before it starts.
    EXPECT_EQ (slots.freeRetireSlots(), 30); // the old sample and the empty record
    slots.freeRetired();
    EXPECT_EQ (slots.freeRetireSlots(), 32);
}

TEST (LaneSampleHandOver, TheSwapWaitsForTwoFreeRetireSlots)
{
    LaneSampleSlots slots;
    for (int i = 0; i < 31; ++i)
        slots.retire (new LaneSample {});
    EXPECT_EQ (slots.freeRetireSlots(), 1);

    slots.setLaneSample (3, samplesOfLength (5), 48000.0); // frees the retired ones first...
    EXPECT_EQ (slots.freeRetireSlots(), 32);
    for (int i = 0; i < 31; ++i)
        slots.retire (new LaneSample {}); // ...so fill them again before the audio thread looks
    // One free slot is too few, even though this lane has no old sample to retire. The pending
    // sample must stay where it is and not be lost, as the swap after freeRetired() shows.
    slots.swapPending();
    EXPECT_EQ (slots.current (3), nullptr);

    slots.freeRetired();
    slots.swapPending();
    ASSERT_NE (slots.current (3), nullptr);
    EXPECT_EQ (slots.current (3)->samples.size(), 5u);

    // Retiring null must not use up a slot.
    slots.retire (nullptr);
    EXPECT_EQ (slots.freeRetireSlots(), 32);
}

TEST (LaneSampleHandOver, EngineTakesSamplesWithoutFreeingOnTheAudioThread)
{
    auto engine = std::make_unique<OstrelEngine>();
    engine->prepare (48000.0);
    std::vector<float> in (64, 0.1f), outL (64), outR (64);
    const ostrel::EngineParams params;
    const ostrel::Transport transport;

    // The order matters: 100 fills an empty lane, 200 replaces a sample, 0 clears the lane, and
    // 300 arrives in a lane that is empty again.
    for (size_t length : { 100u, 200u, 0u, 300u })
    {
        engine->setLaneSample (2, samplesOfLength (length), 22050.0);
        // Started after setLaneSample(), which may allocate and free as it likes; only process()
        // is held to the real-time rule.
        ostrel::test::RealTimeWatch watch;
        engine->process (in.data(), nullptr, nullptr, nullptr, outL.data(), outR.data(), 64, params, transport,
                         nullptr, nullptr);
        EXPECT_TRUE (watch.counts().clean());
        const auto* current = engine->laneSamples.current (2);
        if (length == 0)
            EXPECT_EQ (current, nullptr);
        else
            ASSERT_TRUE (current != nullptr && current->samples.size() == length);
    }
    // The clearing step retired two records, but the hand-over of 300 freed them first, and taking
    // 300 into an empty lane retired none.
    EXPECT_EQ (engine->freeRetireSlots(), 32); // nothing was playing when 300 came in

    engine->setLaneSample (2, samplesOfLength (400), 22050.0);
    engine->process (in.data(), nullptr, nullptr, nullptr, outL.data(), outR.data(), 64, params, transport, nullptr,
                     nullptr);
    EXPECT_EQ (engine->freeRetireSlots(), 31); // 300 waits for the message thread
    engine->freeRetiredLaneSamples();
    EXPECT_EQ (engine->freeRetireSlots(), 32);
}

TEST (LaneSampleHandOver, ChurnBetweenTheTwoThreads)
{
    auto engine = std::make_unique<OstrelEngine>();
    engine->prepare (48000.0);
    std::atomic<bool> done { false };
    std::atomic<long> audioCalls { 0 };
    // This and audioCounts are plain variables: only the audio thread writes them, and they are
    // read here after join(), which orders the accesses.
    long foreignRecords = 0;
    ostrel::test::RealTimeCounts audioCounts;

    std::thread audio ([&]
    {
        std::vector<float> in (32, 0.1f), outL (32), outR (32);
        const ostrel::EngineParams params;
        const ostrel::Transport transport;
        // Created after the buffers and read before they are destroyed, so the thread's own
        // vectors do not appear in the counts.
        ostrel::test::RealTimeWatch watch;
        while (! done.load())
        {
            engine->process (in.data(), nullptr, nullptr, nullptr, outL.data(), outR.data(), 32, params, transport,
                             nullptr, nullptr);
            // Every length handed over is 7k + 1, so any other remainder means the record is not
            // one that was sent. A null lane is fine until its first sample arrives.
            for (int lane = 0; lane < 4; ++lane)
                if (const auto* current = engine->laneSamples.current (lane);
                    current != nullptr && current->samples.size() % 7 != 1)
                    ++foreignRecords; // a freed or foreign record
            audioCalls.fetch_add (1);
        }
        audioCounts = watch.counts();
    });

    for (int i = 0; i < 4000; ++i)
    {
        // Lengths run from 1 to 344 and are never 0, so once a lane is filled no later hand-over
        // clears it.
        engine->setLaneSample (i % 4, samplesOfLength ((size_t) (7 * (i % 50) + 1)), 48000.0);
        if (i % 16 == 0)
            engine->freeRetiredLaneSamples();
        if (i % 64 == 0)
            std::this_thread::yield();
    }
    // Waits for two more finished calls. The first may have been under way, past its swap, when
    // the last sample was handed over; the second must have started afterwards and so had the
    // chance to take it.
    const auto callsAtEnd = audioCalls.load();
    while (audioCalls.load() < callsAtEnd + 2)
        std::this_thread::yield();
    done = true;
    audio.join();

    EXPECT_EQ (foreignRecords, 0);
    EXPECT_TRUE (audioCounts.clean()) << audioCounts.allocations << " allocations, " << audioCounts.frees << " frees";
    // The last sample handed to each lane is the one it plays.
    for (int lane = 0; lane < 4; ++lane)
    {
        // The final four rounds, 3996 to 3999, serve lanes 0 to 3 in order. For lane 0, 3996 % 50
        // = 46 gives 7 x 46 + 1 = 323 samples.
        const auto last = 3996 + lane;
        ASSERT_NE (engine->laneSamples.current (lane), nullptr);
        EXPECT_EQ (engine->laneSamples.current (lane)->samples.size(), (size_t) (7 * (last % 50) + 1));
    }
}
} // namespace
