// The chunk input stage: chunking, the dry path, the sidechain copy test, input gain, the engine's
// record, the play head and the song-section overrides.
#include "tests/support/AudioPathAccess.h"
#include "plugin/audio/HostPosition.h"
#include "plugin/audio/SectionOverrides.h"
#include "plugin/audio/SidechainCopy.h"
#include "tests/support/FakePlayHead.h"
#include "tests/support/JuceTestEnvironment.h"
#include "tests/support/ParameterAccess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Drives whole processors through the fixture's prepared and run, and compares the main output
// with inputSample, which can be computed again for any channel and index. Each call of run starts
// that signal at index 0. Between or after blocks the tests read the inner buffers, the engine's
// record and the published values. Judging a sidechain copy, reading the host position and holding
// section values to their range are also tested alone, without a processor. The final test
// compares two renders of one song with each other instead of with the input.
constexpr double kRate = 48000.0;

// A reproducible input: a different value on every sample and channel.
float inputSample (int channel, int index)
{
    // The peak stays near 0.506, well inside full scale.
    return 0.5f * std::sin (0.013f * (float) index + 1.7f * (float) channel) + 0.001f * (float) (index % 7);
}

class ChunkInput : public ::testing::Test
{
protected:
    std::unique_ptr<OstrelProcessor> prepared (int block, Deliverable build = Deliverable::midi)
    {
        auto p = std::make_unique<OstrelProcessor> (build);
        // The processor keeps using the fixture's play head, which must outlive it; processors are
        // locals of the test bodies, so they go first.
        p->setPlayHead (&playHead);
        p->prepareToPlay (kRate, block);
        return p;
    }

    // Feeds `total` samples in host blocks of the given sizes (cycled) and returns the main output.
    static std::vector<std::vector<float>> run (OstrelProcessor& p, int total, const std::vector<int>& blocks,
                                                int sidechainMode = 0)
    {
        // Counts the sidechain too: channels 0 and 1 are the main input, and those from 2 on the
        // sidechain.
        const auto channels = p.getTotalNumInputChannels();
        const auto outputs = p.getMainBusNumOutputChannels();
        std::vector<std::vector<float>> out ((size_t) outputs);
        juce::MidiBuffer midi;
        for (int done = 0, b = 0; done < total; ++b)
        {
            // The last block is cut to what is left, so the output has exactly total samples
            // whatever the block sizes.
            const auto length = std::min (blocks[(size_t) b % blocks.size()], total - done);
            juce::AudioBuffer<float> buffer (channels, length);
            for (int ch = 0; ch < channels; ++ch)
                for (int i = 0; i < length; ++i)
                    buffer.setSample (ch, i, ch < 2 || sidechainMode == 0 ? inputSample (ch, done + i)
                                                                          : inputSample (ch - 2, done + i));
            // Works in place: the input must be written before this call, and afterwards the same
            // buffer holds the output.
            p.processBlock (buffer, midi);
            for (int ch = 0; ch < outputs; ++ch)
                for (int i = 0; i < length; ++i)
                    out[(size_t) ch].push_back (buffer.getSample (ch, i));
            done += length;
        }
        return out;
    }

    // Declared first, so it is built before the play head and destroyed after it.
    ostrel::test::JuceTestEnvironment juce;
    ostrel::test::FakePlayHead playHead;
};

TEST_F (ChunkInput, OutputIsTheInputDelayedByTheLatencyForAnyHostBlocks)
{
    constexpr int total = 12000;
    // Sizes below, at and far above the announced 512, and a cycle of uneven ones that keeps
    // shifting the chunk borders against the host blocks.
    const std::vector<std::vector<int>> blockings { { 512 }, { 1 }, { 7 }, { 4096 }, { 5000 }, { 3, 700, 64, 1031 } };
    std::vector<std::vector<float>> reference;
    for (const auto& blocks : blockings)
    {
        // A new processor for each blocking, since delayed samples of the last one would fill the
        // first 1536 outputs.
        auto p = prepared (512);
        const auto latency = p->getLatencySamples();
        ASSERT_EQ (latency, 1536);
        const auto out = run (*p, total, blocks);
        // Compared bit for bit: with the effects at their defaults the dry path may delay the
        // signal but not compute on it.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < total; ++i)
                ASSERT_EQ (out[(size_t) ch][(size_t) i], i < latency ? 0.0f : inputSample (ch, i - latency))
                    << "block " << blocks[0] << ", channel " << ch << ", sample " << i;
        if (reference.empty())
            reference = out;
        // Every blocking must match the first one in full, not just the formula.
        EXPECT_EQ (out, reference);
    }
}

TEST_F (ChunkInput, MonoBusFeedsOneChannelAsBoth)
{
    // Built by hand instead of by prepared, because the bus layout has to be set before
    // prepareToPlay.
    auto p = std::make_unique<OstrelProcessor> (Deliverable::audioEffect);
    auto layout = p->getBusesLayout();
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    ASSERT_TRUE (p->setBusesLayout (layout));
    p->prepareToPlay (kRate, 256);

    const auto out = run (*p, 4000, { 256 });
    ASSERT_EQ (out.size(), 1u);
    for (int i = 1536; i < 4000; ++i)
        ASSERT_EQ (out[0][(size_t) i], inputSample (0, i - 1536));
    // The inner buffers have two channels even here, and the single input must fill both.
    EXPECT_EQ (internals (*p).dryDelayed.getSample (0, 10), internals (*p).dryDelayed.getSample (1, 10));
    EXPECT_EQ (internals (*p).inputBuffer.getSample (0, 10), internals (*p).inputBuffer.getSample (1, 10));
}

TEST (SidechainCopy, Judgement)
{
    std::vector<float> voice (256), other (256), silence (256, 0.0f), half (256), inverted (256);
    for (size_t i = 0; i < voice.size(); ++i)
    {
        voice[i] = std::sin (0.05f * (float) i);
        other[i] = std::sin (0.31f * (float) i + 1.0f);
        half[i] = 0.5f * voice[i];
        inverted[i] = -voice[i];
    }
    const struct
    {
        const char* what;
        const std::vector<float>& voice;
        const std::vector<float>& song;
        // The earlier verdict counts just while the sidechain is silent, since silence says
        // nothing either way. A sounding sidechain is judged afresh: a scaled copy still counts,
        // an inverted one does not.
        bool previous, judged;
    } cases[] {
        { "a copy", voice, voice, false, true },
        { "a quieter copy", voice, half, false, true },
        { "an inverted copy", voice, inverted, false, false },
        { "a different song", voice, other, true, false },
        { "silent sidechain keeps a copy", voice, silence, true, true },
        { "silent sidechain keeps a song", voice, silence, false, false },
        { "silent voice, sounding sidechain", silence, voice, true, false },
        { "both silent", silence, silence, true, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (judgeSidechainCopy (c.voice.data(), c.song.data(), 256, c.previous), c.judged) << c.what;
}

TEST_F (ChunkInput, SidechainCarryingTheVoiceIsIgnored)
{
    auto p = prepared (256);
    ASSERT_EQ (p->getTotalNumInputChannels(), 4);
    // Two chunks in which the sidechain repeats the voice on both channels.
    run (*p, 512, { 256 }, 1); // the sidechain carries the main input
    EXPECT_TRUE (internals (*p).sidechainIsCopy);

    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer (4, 256);
    // Channels 2 and 3 stay at zero, so the verdict from the run before must carry over.
    buffer.clear();
    for (int i = 0; i < 256; ++i)
        buffer.setSample (0, i, inputSample (0, i));
    p->processBlock (buffer, midi); // the sidechain falls silent: still a copy
    EXPECT_TRUE (internals (*p).sidechainIsCopy);

    // Clears the voice as well; the new signal goes to the sidechain alone and must overturn the
    // standing verdict.
    buffer.clear();
    for (int i = 0; i < 256; ++i)
        buffer.setSample (2, i, inputSample (0, i));
    p->processBlock (buffer, midi); // a silent voice with a playing sidechain
    EXPECT_FALSE (internals (*p).sidechainIsCopy);
}

TEST_F (ChunkInput, InputGainReachesOnlyTheEngineInput)
{
    auto p = prepared (256);
    ostrel::test::setPlain (p->parameters().tree(), "inGain", 6.0f);
    // Without this second call the gain would still be gliding, and the samples below would not
    // share one factor.
    p->prepareToPlay (kRate, 256); // the smoother starts at its target
    const auto gain = std::pow (10.0f, 6.0f / 20.0f);

    const auto out = run (*p, 2048, { 256 });
    // The engine's buffer holds the last chunk, samples 1792 to 2047, without the latency. 6 dB is
    // a factor of about 1.995.
    for (int i = 0; i < 256; ++i)
        EXPECT_FLOAT_EQ (internals (*p).inputBuffer.getSample (0, i), inputSample (0, 1792 + i) * gain);
    // The dry output keeps its original level, so it is compared without the gain.
    EXPECT_EQ (out[1][2000], inputSample (1, 2000 - 1536));
}

TEST_F (ChunkInput, EngineRecordComesFromTheParameters)
{
    auto p = prepared (256);
    const struct
    {
        const char* id;
        float plain;
        // Returns a double so that switches, whole numbers and floats fit one table.
        std::function<double (const ostrel::EngineParams&)> field;
        double expected;
    } cases[] {
        { "bandMode", 1, [] (auto& r) { return r.bandMode; }, 1 },
        { "root", 9, [] (auto& r) { return r.root; }, 9 },
        { "scale", 3, [] (auto& r) { return r.scale; }, 3 },
        { "bands", 40, [] (auto& r) { return r.bands; }, 40 },
        { "keyAuto", 0, [] (auto& r) { return r.keyAuto; }, 0 },
        { "range", 4.5f, [] (auto& r) { return r.range; }, 4.5 },
        { "formant", -3.5f, [] (auto& r) { return r.formant; }, -3.5 },
        { "release", 120, [] (auto& r) { return r.release; }, 120 },
        { "car2", 10, [] (auto& r) { return r.carrier[2]; }, 10 },
        { "lvl1", 33, [] (auto& r) { return r.level[1]; }, 33 },
        { "sens3", 12, [] (auto& r) { return r.sens[3]; }, 12 },
        { "seqOn", 1, [] (auto& r) { return r.seqOn; }, 1 },
        { "seqSteps", 7, [] (auto& r) { return r.seqSteps; }, 7 },
        { "echoTime", 6, [] (auto& r) { return r.echoTime; }, 6 },
        { "freeze", 1, [] (auto& r) { return r.freeze; }, 1 },
        { "era", 8, [] (auto& r) { return r.era; }, 8 },
        { "bwidth", 42, [] (auto& r) { return r.bwidth; }, 42 },
        { "v3On", 1, [] (auto& r) { return r.voices[3].on; }, 1 },
        { "v3Int", 12, [] (auto& r) { return r.voices[3].interval; }, 12 },
        { "v7Pan", -45, [] (auto& r) { return r.voices[7].pan; }, -45 },
        { "v5Drift", 61, [] (auto& r) { return r.voices[5].drift; }, 61 },
        { "hGlide", 150, [] (auto& r) { return r.hGlide; }, 150 },
        { "hMode", 0, [] (auto& r) { return r.hMode; }, 0 },
        { "arrange", 5, [] (auto& r) { return r.arrange; }, 5 },
        { "padMode", 1, [] (auto& r) { return r.padMode; }, 1 },
    };
    for (const auto& c : cases)
    {
        // One processor serves for the whole table, so settings add up from case to case; each row
        // reads just its own field.
        ostrel::test::setPlain (p->parameters().tree(), c.id, c.plain);
        // Reads the record straight from the parameters, so no audio has to run. The tolerance
        // leaves room for float rounding.
        EXPECT_NEAR (c.field (internals (*p).engineParamsFromState()), c.expected, 1e-4) << c.id;
    }

    // The audio-effect build never reads padMode.
    auto audio = prepared (256, Deliverable::audioEffect);
    ostrel::test::setPlain (audio->parameters().tree(), "padMode", 1);
    EXPECT_FALSE (internals (*audio).engineParamsFromState().padMode);
}

TEST_F (ChunkInput, HarmonyBalanceGate)
{
    auto p = prepared (256);
    const struct
    {
        // The gate opens when the balance is on, engMode is 0 and the singer is not 0; the rows
        // drop these conditions one at a time.
        float hBal, engMode, singer;
        bool gate;
    } cases[] { { 1, 0, 1, true }, { 1, 0, 0, false }, { 0, 0, 1, false }, { 1, 1, 1, false }, { 1, 0, 3, true } };
    for (const auto& c : cases)
    {
        ostrel::test::setPlain (p->parameters().tree(), "hBal", c.hBal);
        ostrel::test::setPlain (p->parameters().tree(), "engMode", c.engMode);
        ostrel::test::setPlain (p->parameters().tree(), "singer", c.singer);
        EXPECT_EQ (internals (*p).engineParamsFromState().hBalGate, c.gate) << c.hBal << " " << c.engMode << " " << c.singer;
    }
}

TEST_F (ChunkInput, ActiveSongPartFeedsTheVoices)
{
    auto p = prepared (256);
    ostrel::test::setPlain (p->parameters().tree(), "v0Lvl", 50);
    // The parameter counts from 1 and the session's parts from 0, so 3 selects part 2; 0 selects
    // none.
    ostrel::test::setPlain (p->parameters().tree(), "part", 3); // "Chorus"
    auto& session = p->session();
    // Fills the whole part with the live values first, so that any difference seen later comes
    // from the entries set below.
    for (int i = 0; i < OstrelProcessor::numPartIds; ++i)
        session.setPartValue (2, i, p->parameters().partRaw (i)->load());
    session.setPartValue (2, 0, 1.0f);  // v0On
    session.setPartValue (2, 1, 8.0f);  // v0Int
    session.setPartValue (2, 2, 22.0f); // v0Lvl
    // The ids run in groups of seven for each voice: pan is fifth in its group, so voice 1 has it
    // at 7 + 4 = 11. Eight voices take 0 to 55, and the singer follows at 56.
    session.setPartValue (2, 11, -30.0f); // v1Pan
    session.setPartValue (2, 56, 0.0f); // singer "Classic"
    session.setPartValue (2, 60, 4.0f); // arrange

    // Without a snapshot the live values count.
    auto record = internals (*p).engineParamsFromState();
    EXPECT_FALSE (record.voices[0].on);
    EXPECT_FLOAT_EQ (record.voices[0].level, 50.0f);
    EXPECT_TRUE (record.hBalGate);

    // From here the part replaces the live values.
    p->session().setHasPart (2, true);
    record = internals (*p).engineParamsFromState();
    EXPECT_TRUE (record.voices[0].on);
    EXPECT_EQ (record.voices[0].interval, 8);
    EXPECT_FLOAT_EQ (record.voices[0].level, 22.0f);
    EXPECT_FLOAT_EQ (record.voices[1].pan, -30.0f);
    EXPECT_EQ (record.arrange, 4);
    EXPECT_FALSE (record.hBalGate); // the part's singer is "Classic"

    // A stored value that is not a number falls back to the live one.
    session.setPartValue (2, 2, std::numeric_limits<float>::quiet_NaN());
    // The fallback works value by value: the level returns to the live 50 while the part stays
    // selected.
    EXPECT_FLOAT_EQ (internals (*p).engineParamsFromState().voices[0].level, 50.0f);

    ostrel::test::setPlain (p->parameters().tree(), "part", 0);
    // The part is still stored, but with none selected the voice is off again as in the live
    // settings.
    EXPECT_FALSE (internals (*p).engineParamsFromState().voices[0].on);
}

TEST (HostPosition, BeatsPerBar)
{
    using Signature = juce::AudioPlayHead::TimeSignature;
    EXPECT_EQ (beatsPerBarOf ({}), 4);
    // The result is the bar length in quarter notes, numerator * 4 / denominator, rounded and at
    // least 1. 7/8 gives 3.5 and becomes 4, 12/16 gives 3. A denominator of 0 counts as 1, so 3/0
    // gives 12 and nothing divides by zero.
    const std::pair<Signature, int> cases[] { { { 4, 4 }, 4 }, { { 3, 4 }, 3 },   { { 6, 8 }, 3 },  { { 7, 8 }, 4 },
                                              { { 4, 2 }, 8 }, { { 5, 1 }, 20 },  { { 3, 0 }, 12 }, { { 0, 4 }, 1 },
                                              { { -3, 4 }, 1 }, { { 12, 16 }, 3 } };
    for (auto [signature, beats] : cases)
        EXPECT_EQ (beatsPerBarOf (signature), beats) << signature.numerator << "/" << signature.denominator;
}

TEST (HostPosition, WhatTheHostLeavesOutHasStandIns)
{
    const auto none = readHostPosition (nullptr);
    EXPECT_FALSE (none.hasPlayHead);
    EXPECT_EQ (none.bpm, 120.0);
    EXPECT_EQ (none.ppq, 0.0);
    EXPECT_EQ (none.beatsPerBar, 4);
    EXPECT_FALSE (none.playing);

    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (true);
    // A tempo that is not a number is treated like a missing one and becomes 120; passed on, it
    // would spread into every position computed from it.
    info.setBpm (std::numeric_limits<double>::quiet_NaN());
    const auto sparse = hostPositionFrom (info);
    EXPECT_TRUE (sparse.hasPlayHead);
    EXPECT_EQ (sparse.bpm, 120.0);
    EXPECT_EQ (sparse.ppq, 0.0);
    EXPECT_EQ (sparse.beatsPerBar, 4);
    EXPECT_TRUE (sparse.playing);
    EXPECT_FALSE (sparse.looping);

    info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 4.0, 12.0 });
    EXPECT_FALSE (hostPositionFrom (info).looping); // loop points without looping
    info.setIsLooping (true);
    EXPECT_TRUE (hostPositionFrom (info).looping);
}

TEST_F (ChunkInput, LaterChunksOfABlockAdvanceTheTransport)
{
    auto p = prepared (256);
    playHead.playAt (10.0, 120.0, 3, 4);
    // One host block of two chunks. The host is asked about the block start, so the second chunk's
    // position must be computed.
    run (*p, 512, { 512 });

    // The engine ended the second chunk 512 samples (0.0213 quarter notes) after the block start.
    EXPECT_NEAR (internals (*p).engine.playPosition(), 10.0 + 512.0 / kRate * 2.0, 1e-9);
    // The position in bars is quarter notes over beats per bar: 10 / 3 in 3/4 time.
    EXPECT_FLOAT_EQ (p->published().bar.load(), (float) (10.0 / 3.0)); // published from the first chunk only
    EXPECT_EQ (p->published().bpm.load(), 120.0f);
    EXPECT_TRUE (p->published().playing.load());
    EXPECT_EQ (p->published().beatsPerBar.load(), 3);
    // One chunk of 256 samples at 120 bpm, two quarter notes a second, is about 0.0107 quarter
    // notes.
    EXPECT_NEAR (internals (*p).expectedPpq, 10.0 + 256.0 / kRate * 2.0, 1e-9);
}

TEST_F (ChunkInput, LoopRestartsAndCycle)
{
    auto p = prepared (256);
    // Moves the play head and sends one chunk, so each call is one step of the transport.
    const auto block = [&] (double ppq)
    {
        playHead.info.setPpqPosition (ppq);
        run (*p, 256, { 256 });
    };

    playHead.present = false;
    block (0.0);
    // -1 stands for no expectation, so the next playing block has nothing to be compared with.
    EXPECT_EQ (internals (*p).expectedPpq, -1.0);
    EXPECT_FALSE (p->published().playing.load());
    EXPECT_EQ (p->published().bpm.load(), 120.0f);

    playHead.present = true;
    playHead.playAt (0.0);
    block (0.0);
    // Exactly where the first block ended, as in steady playback.
    block (256.0 / kRate * 2.0);
    EXPECT_EQ (p->published().loops.load(), 0);
    block (0.2); // a small step back is not a loop
    EXPECT_EQ (p->published().loops.load(), 0);
    // A jump ahead is not a loop either; it only makes room for the jump back that follows.
    block (8.0);
    block (1.0); // back by more than half a quarter note
    EXPECT_EQ (p->published().loops.load(), 1);

    // Stopping clears the expected position, so going back from 1.0 to 0.0 while stopped adds no
    // loop.
    playHead.info.setIsPlaying (false);
    block (0.0);
    EXPECT_EQ (internals (*p).expectedPpq, -1.0);
    EXPECT_EQ (p->published().loops.load(), 1);

    playHead.info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 4.0, 12.0 });
    playHead.info.setIsLooping (true);
    // The cycle is published while the transport is stopped too, in bars: quarter notes 4 to 12 in
    // 4/4 are bars 1 to 3.
    block (0.0);
    EXPECT_TRUE (p->published().cycOn.load());
    EXPECT_FLOAT_EQ (p->published().cycStart.load(), 1.0f);
    EXPECT_FLOAT_EQ (p->published().cycEnd.load(), 3.0f);

    // A loop of 0.005 quarter notes is too short to count as a cycle.
    playHead.info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 4.0, 4.005 });
    block (0.0);
    EXPECT_FALSE (p->published().cycOn.load());
    EXPECT_FLOAT_EQ (p->published().cycStart.load(), 1.0f); // start and end keep their last values

    playHead.info.setLoopPoints (juce::AudioPlayHead::LoopPoints { 0.0, 8.0 });
    block (0.0);
    ASSERT_TRUE (p->published().cycOn.load());
    // Differs from the case below: without a play head nothing is known and the last cycle stays,
    // while a host that reports no looping switches it off.
    playHead.present = false; // no play head at all: the cycle values stay
    block (0.0);
    EXPECT_TRUE (p->published().cycOn.load());
    EXPECT_FLOAT_EQ (p->published().cycEnd.load(), 2.0f);
    playHead.present = true;
    playHead.info.setIsLooping (false);
    block (0.0);
    EXPECT_FALSE (p->published().cycOn.load());
}

TEST (SectionOverrides, ValuesAreHeldToTheirRange)
{
    const struct
    {
        const char* id;
        float value;
        std::function<double (const ostrel::EngineParams&)> field;
        double expected;
        // Tells whether set took the value. An unknown id or a value that is not a number is
        // turned down, and the record then keeps its default, 24 bands here.
        bool applied;
    } cases[] {
        { "bands", 100, [] (auto& r) { return r.bands; }, 64, true },
        { "bands", 3.7f, [] (auto& r) { return r.bands; }, 8, true },
        { "bands", 8.9f, [] (auto& r) { return r.bands; }, 8, true },
        { "bands", 1e30f, [] (auto& r) { return r.bands; }, 64, true },
        { "release", 1, [] (auto& r) { return r.release; }, 5, true },
        { "release", 900, [] (auto& r) { return r.release; }, 400, true },
        { "formant", -20, [] (auto& r) { return r.formant; }, -12, true },
        { "sib", 120, [] (auto& r) { return r.sib; }, 100, true },
        { "width", -5, [] (auto& r) { return r.width; }, 0, true },
        { "hold", 50, [] (auto& r) { return r.hold; }, 50, true },
        { "smear", 101, [] (auto& r) { return r.smear; }, 100, true },
        { "res", -1, [] (auto& r) { return r.res; }, 0, true },
        { "morph", 30, [] (auto& r) { return r.morph; }, 30, true },
        { "pitchSt", 5, [] (auto& r) { return r.bands; }, 24, false },
        { "bands", std::numeric_limits<float>::quiet_NaN(), [] (auto& r) { return r.bands; }, 24, false },
    };
    for (const auto& c : cases)
    {
        ostrel::EngineParams record;
        // New for each row, or an accepted value would still be there when a refused one is
        // applied.
        ostrel::SectionOverrides overrides;
        // The huge 1e30 must be held to 64 before it becomes an int, because a float outside the
        // int range has no defined conversion. In range the fraction is dropped: 8.9 gives 8.
        EXPECT_EQ (overrides.set (c.id, c.value), c.applied) << c.id << " " << c.value;
        overrides.applyTo (record);
        EXPECT_NEAR (c.field (record), c.expected, 1e-6) << c.id << " " << c.value;
    }
}

TEST_F (ChunkInput, SongSectionsOverrideWhilePlaying)
{
    auto p = prepared (256);
    // The two sections overlap from 8 to 16. The values lie outside their ranges on purpose or
    // name an id that cannot be overridden, so the held results show that the same limits apply
    // here.
    p->session().setSectionsFromVar (juce::JSON::parse (R"({"list": [
        {"start": 0, "end": 16, "ov": {"bands": 100, "release": 1, "pitchSt": 5}},
        {"start": 8, "end": 32, "ov": {"bands": 3.7, "sib": 90}}]})"));
    ostrel::test::setPlain (p->parameters().tree(), "sectionsOn", 1);

    ostrel::EngineParams record;
    internals (*p).applySongSections (record, 4.0, true);
    EXPECT_EQ (p->published().sectionIndex.load(), 0);
    EXPECT_EQ (record.bands, 64);
    EXPECT_EQ (record.release, 5.0f);

    // A new record each time, since the overrides are written into it and the last ones would
    // otherwise remain.
    record = {};
    internals (*p).applySongSections (record, 20.0, true);
    EXPECT_EQ (p->published().sectionIndex.load(), 1);
    EXPECT_EQ (record.bands, 8);
    EXPECT_EQ (record.sib, 90.0f);

    // The message thread holds the list: the last overrides stay in force.
    {
        // Taken on the same thread, and a spin lock cannot be taken twice: the call below must try
        // for it and go on without it, or the test would hang.
        const juce::SpinLock::ScopedLockType busy (p->session().sectionsLockForTests());
        record = {};
        internals (*p).applySongSections (record, 4.0, true);
        // Position 4 belongs to section 0, so index 1 shows that the kept section was used and not
        // a new search.
        EXPECT_EQ (p->published().sectionIndex.load(), 1);
        EXPECT_EQ (record.bands, 8);
        EXPECT_EQ (record.sib, 90.0f);
    }

    record = {};
    internals (*p).applySongSections (record, 40.0, true);
    EXPECT_EQ (p->published().sectionIndex.load(), -1);
    EXPECT_EQ (record.bands, 24);
    {
        // The same with no section in force: the remembered state is then none, and the busy list
        // must not bring one in.
        const juce::SpinLock::ScopedLockType busy (p->session().sectionsLockForTests());
        internals (*p).applySongSections (record, 4.0, true);
        EXPECT_EQ (p->published().sectionIndex.load(), -1);
        EXPECT_EQ (record.bands, 24);
    }

    // Both conditions are needed: sections switched on but stopped, and playing but switched off,
    // each clear the kept section as well.
    for (auto [on, playing] : { std::pair { true, false }, std::pair { false, true } })
    {
        ostrel::test::setPlain (p->parameters().tree(), "sectionsOn", on ? 1.0f : 0.0f);
        record = {};
        internals (*p).applySongSections (record, 4.0, playing);
        EXPECT_EQ (p->published().sectionIndex.load(), -1);
        EXPECT_EQ (internals (*p).sectionCache.index, -1);
        EXPECT_EQ (record.bands, 24);
    }

    // Through the chunk path: the play position picks the section.
    ostrel::test::setPlain (p->parameters().tree(), "sectionsOn", 1);
    // Position 9 lies in both sections, and the first in the list wins.
    playHead.playAt (9.0);
    run (*p, 256, { 256 });
    EXPECT_EQ (p->published().sectionIndex.load(), 0);
    EXPECT_EQ (internals (*p).sectionCache.bands, 64);
}
} // namespace

// Hosts may announce and send very long blocks (offline rendering): they are processed in chunks short
// enough for every ring of the audio path, so they sound the same as short blocks.
TEST_F (ChunkInput, LongHostBlocksSoundLikeShortOnes)
{
    // A multiple of both block sizes, 384 * 512 and 3 * 65536; otherwise the last copy in render
    // would read past the end of the song.
    constexpr int total = 3 * 65536;
    std::vector<float> sung ((size_t) total);
    double phase = 0.0;
    for (int i = 0; i < total; ++i)
    {
        // A3, C4 and E4 in turn, 0.4 s each, a little flat for the tune to correct.
        const auto step = (i / 19200) % 3;
        // The phase is summed up instead of computed from the time, so the wave has no jump where
        // the note changes.
        phase += 220.0 * std::exp2 ((step == 0 ? 0.0 : step == 1 ? 2.6 : 6.6) / 12.0) / kRate;
        const auto angle = 2.0 * juce::MathConstants<double>::pi * phase;
        sung[(size_t) i] = 0.3f * (float) (std::sin (angle) + 0.5 * std::sin (2.0 * angle));
    }
    const auto render = [&] (int block)
    {
        // The processor is also told the block size it will get, so preparation for a very long
        // block is covered too.
        auto p = prepared (block, Deliverable::audioEffect);
        for (auto [id, value] : { std::pair { "pitchOn", 1.0f }, { "pitchTune", 100.0f }, { "pitchSpeed", 0.0f },
                                  { "keyAuto", 0.0f }, { "root", 9.0f }, { "scale", 1.0f }, { "v0On", 1.0f } })
            ostrel::test::setPlain (p->parameters().tree(), id, value);
        std::vector<float> out;
        juce::MidiBuffer midi;
        for (int done = 0; done < total; done += block)
        {
            juce::AudioBuffer<float> buffer (p->getTotalNumInputChannels(), block);
            // Keeps the channels after the first two silent, as a new buffer is not cleared by
            // itself.
            buffer.clear();
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, sung.data() + done, block);
            p->processBlock (buffer, midi);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + block);
        }
        return out;
    };

    const auto shortBlocks = render (512), longBlocks = render (65536);
    double difference = 0.0, level = 0.0;
    for (size_t i = 0; i < shortBlocks.size(); ++i)
    {
        difference += std::pow (longBlocks[i] - shortBlocks[i], 2.0);
        level += std::pow (shortBlocks[i], 2.0);
    }
    // The error is relative to the level of the short-block render: less than a thousandth, or 60
    // dB below it. It is not compared bit for bit, unlike the dry path.
    EXPECT_LT (std::sqrt (difference / level), 1.0e-3);
}
