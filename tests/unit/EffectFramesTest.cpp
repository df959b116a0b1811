// The lead and space effect frames: preparation, reset, the idle rules, the per-chunk values and
// the stage entries.
#include "dsp/fx/lead/VocalFX.h"
#include "dsp/fx/space/SpaceFX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
// Runs the lead and space effect frames chunk by chunk without a plug-in around them and checks
// the values and audio they leave. LeadFx and Space repeat the order of calls a chunk needs:
// transport and settings first, then beginChunk, then the stages, and for the space effects the
// leveller before the stages and the tail tracking after them. Whether a frame is idle depends on
// its switches and also on fades and tails left by earlier chunks, so the tests build a fresh
// frame for each case.
constexpr double kRate = 48000.0;
// At 48 kHz this is 5.3 ms, shorter than the 15 ms lead fades (720 samples) and the 20 ms space
// fades (960 samples), so one chunk never completes a fade.
constexpr int kBlock = 256;

// A slow sine at 0.01 radians a sample. In a 256-sample block it reaches 2.55 radians, less than
// half a cycle, so after the first sample no value is zero and a changed gain or delay shows.
std::vector<float> ramp (int n, float scale)
{
    std::vector<float> x ((size_t) n);
    for (int i = 0; i < n; ++i)
        x[(size_t) i] = scale * std::sin (0.01f * (float) i);
    return x;
}

// Runs every stage of the frame on a chunk and reports whether the buffers came back unchanged.
template <typename Frame>
bool stagesLeaveAudio (Frame& fx, int firstStage, int lastStage)
{
    auto left = ramp (kBlock, 0.5f), right = ramp (kBlock, -0.25f);
    // These are copies, and the comparison below is exact: even a gain a hair away from one counts
    // as a change.
    const auto originalLeft = left, originalRight = right;
    // Both ends are included, so passing the same number twice runs a single stage.
    for (int s = firstStage; s <= lastStage; ++s)
        fx.stage (s, left.data(), right.data(), kBlock);
    return left == originalLeft && right == originalRight;
}

struct LeadFx
{
    ostrel::VocalFX fx;
    ostrel::VocalFxParams params;

    LeadFx()
    {
        fx.prepare (kRate);
        // The frame keeps a pointer to this object's own params. A LeadFx must therefore not be
        // copied or moved, and edits to params take effect at the next beginChunk.
        fx.params = &params;
    }

    void chunk (bool hostPlaying = false, double hostBeat = 0.0, int n = kBlock)
    {
        // The transport goes in first because beginChunk derives the beat position and the
        // bar-based values from it.
        fx.setTransport (120.0, hostBeat, 4, hostPlaying);
        fx.beginChunk (n);
    }
};

TEST (VocalFxFrame, PreparesItsRingsAndLatencyForTheRate)
{
    const struct
    {
        double rate;
        int latency, grainRing, tapRing;
    } cases[]{{44100.0, 1537, 16384, 32768}, {48000.0, 1672, 16384, 32768}, {96000.0, 3327, 32768, 65536}};

    for (const auto& c : cases)
    {
        ostrel::VocalFX fx;
        fx.prepare (c.rate);
        EXPECT_EQ (fx.shifterLatency, c.latency) << c.rate;
        // Grains of up to 4 x (latency - 16) samples plus the look-ahead must fit in the ring.
        const auto& tune = fx.stages().tune;
        EXPECT_EQ (tune.grainShifter().ringLength(), c.grainRing) << c.rate;
        // Masking an index wraps it correctly only when the length is a power of two, as with
        // 16384 and 16383.
        EXPECT_EQ (tune.grainShifter().ringMask(), c.grainRing - 1) << c.rate;
        EXPECT_EQ (tune.twoTapShifter().ringLength(), c.tapRing) << c.rate;
        // A lower bound, since the ring may be rounded up: nine seconds at 48 kHz are 432000
        // samples.
        EXPECT_GE (fx.stages().tape.ringLength(), (int) (9 * c.rate)) << c.rate;
        EXPECT_GE (fx.stages().glitch.ringLength(), (int) (5 * c.rate)) << c.rate;

        // Truncated to whole samples: 1984 at 44.1 kHz, 2160 at 48 kHz. The floor of 256 would
        // matter only below about 5.7 kHz.
        const auto window = std::max (256, (int) (0.045 * c.rate));
        EXPECT_EQ (tune.twoTapShifter().windows()[0], window) << c.rate;
        // The second tap starts half a window away from phase zero, 1080 samples at 48 kHz.
        EXPECT_EQ (tune.twoTapShifter().phases()[1], window / 2.0) << c.rate;
        EXPECT_EQ (tune.grainShifter().nextMark(), c.latency) << c.rate;
        EXPECT_EQ (tune.dryLevel(), 1.0f);
        // No mode has been chosen before the first chunk, which -1 marks.
        EXPECT_EQ (tune.mode(), -1);
    }
}

TEST (VocalFxFrame, IdleOnlyWithEveryStageOffAndNoFixedLatency)
{
    using Switch = std::function<void (ostrel::VocalFxParams&)>;
    const struct
    {
        const char* name;
        Switch set;
        bool idle;
    } cases[]{
        {"defaults", [] (auto&) {}, true},
        {"tune", [] (auto& p) { p.pitchOn = true; }, false},
        {"ring", [] (auto& p) { p.ringOn = true; }, false},
        {"drive", [] (auto& p) { p.distOn = true; }, false},
        {"metal", [] (auto& p) { p.combOn = true; }, false},
        {"sweep", [] (auto& p) { p.filtOn = true; }, false},
        {"glitch", [] (auto& p) { p.glitchOn = true; }, false},
        {"tape", [] (auto& p) { p.tapeOn = true; }, false},
        // The fixed latency delays the lead in the tune stage, which must therefore keep running.
        {"fixed latency", [] (auto& p) { p.fixedLat = true; }, false},
    };

    for (const auto& c : cases)
    {
        // A new frame for each case, because a fade left by the previous one would keep it from
        // being idle.
        LeadFx lead;
        c.set (lead.params);
        lead.chunk();
        EXPECT_EQ (lead.fx.idle, c.idle) << c.name;
        EXPECT_EQ (lead.fx.idleMirror, c.idle) << c.name;

        // A fade still under way (the latency crossfade, a stage's tail) keeps the chain running.
        stagesLeaveAudio (lead.fx, 0, ostrel::VocalFX::numStages - 1); // shorter than the 15 ms fades
        // Assigning into the same object keeps the frame's pointer valid while switching
        // everything off. The one block just run is too short for a fade to finish, so a case that
        // was busy must still be busy.
        lead.params = {};
        lead.chunk();
        EXPECT_EQ (lead.fx.idle, c.idle) << c.name << ", just switched off";
    }

    // Its params pointer is never set; beginChunk has to accept that and report idle.
    ostrel::VocalFX withoutSettings;
    withoutSettings.prepare (kRate);
    withoutSettings.beginChunk (kBlock);
    EXPECT_TRUE (withoutSettings.idle);
}

TEST (VocalFxFrame, DerivesItsChunkValues)
{
    const auto derived = [] (const std::function<void (LeadFx&)>& set)
    {
        // Held by pointer so the LeadFx keeps its address when returned, as the frame points at
        // the params inside it.
        auto lead = std::make_unique<LeadFx>();
        lead->params.pitchOn = true; // not idle, so the values are derived
        // Runs before the chunk, so settings and key are in place when the values are derived, and
        // a case may override pitchOn.
        set (*lead);
        lead->chunk();
        return lead;
    };

    auto drive0 = derived ([] (LeadFx& l) { l.params.distDrive = 0.0f; });
    EXPECT_EQ (drive0->fx.stages().drive.gain(), 1.0f);
    EXPECT_EQ (drive0->fx.stages().drive.crushHold(), 1);
    EXPECT_EQ (drive0->fx.stages().drive.crushLevels(), 16384.0f);
    // From drive 0 to 100 the gain goes from 1 to 40, the hold from 1 sample to 25 and the levels
    // from 16384 down to 8.
    auto drive100 = derived ([] (LeadFx& l) { l.params.distDrive = 100.0f; });
    EXPECT_EQ (drive100->fx.stages().drive.gain(), 40.0f);
    EXPECT_EQ (drive100->fx.stages().drive.crushHold(), 25);
    EXPECT_EQ (drive100->fx.stages().drive.crushLevels(), 8.0f);

    // Metal in C major, octave 0: root 36 (65.406 Hz), third 40, fifth 43; in C minor the third is 39.
    auto major = derived (
        [] (LeadFx& l)
        {
            l.params.combOct = 0;
            l.fx.keyRoot = 0;
            l.fx.keyScale = 1;
        });
    // The frequency is rounded to float before the division, which the exact comparisons depend
    // on. Note 40 is about 82.41 Hz, a delay of about 582.5 samples.
    const auto delayOf = [] (int note) { return kRate / (double) (float) (440.0 * std::exp2 ((note - 69) / 12.0)); };
    // Compared with a tolerance because 65.406 is itself a rounded frequency; the delay is about
    // 733.9 samples.
    EXPECT_NEAR (major->fx.stages().metal.delays()[0], kRate / 65.406, 0.01);
    EXPECT_DOUBLE_EQ (major->fx.stages().metal.delays()[1], delayOf (40));
    EXPECT_DOUBLE_EQ (major->fx.stages().metal.delays()[2], delayOf (43));
    auto minor = derived (
        [] (LeadFx& l)
        {
            l.params.combOct = 0;
            // Root 12 gives the third that root 0 would, note 39, and not one an octave higher at
            // 51.
            l.fx.keyRoot = 12;
            l.fx.keyScale = 0;
        });
    EXPECT_DOUBLE_EQ (minor->fx.stages().metal.delays()[1], delayOf (39));
    EXPECT_EQ (minor->fx.stages().metal.weights()[0], 1.0f);
    EXPECT_EQ (minor->fx.stages().metal.weights()[1], 0.0f);

    auto feedback = derived ([] (LeadFx& l) { l.params.combFb = 100.0f; });
    // Full feedback stops short of one, so the ringing still dies away.
    EXPECT_FLOAT_EQ (feedback->fx.stages().metal.feedbackGain(), 0.98f);

    // A one-bar tape stop in 3/4 lasts three beats.
    auto tape = derived ([] (LeadFx& l) { l.params.tapeLen = 3; });
    // The helper has already run a chunk in 4/4, so the meter is changed and a second chunk begun
    // to derive the length again.
    tape->fx.setTransport (120.0, 0.0, 3, false);
    tape->fx.beginChunk (kBlock);
    EXPECT_EQ (tape->fx.stages().tape.stopBeats(), 3.0);

    auto shift = derived (
        [] (LeadFx& l)
        {
            l.params.pitchSt = 30.0f;
            l.params.pitchSpeed = 0.0f;
        });
    // The shift is limited to two octaves: 30 semitones would be a ratio of 5.66, while 24 give 4.
    EXPECT_DOUBLE_EQ (shift->fx.stages().tune.chunkSettings().shiftRatio, 4.0);
    // Speed 0 means the pitch is corrected at once, with no smoothing.
    EXPECT_EQ (shift->fx.stages().tune.chunkSettings().retuneCoeff, 1.0f);
    EXPECT_FLOAT_EQ (shift->fx.fadeStep, (float) (1.0 / (0.015 * kRate)));

    // The ring follows 150 Hz until a held pitch above 50 Hz is known.
    auto ring = derived (
        [] (LeadFx& l)
        {
            l.params.ringFollow = true;
            l.params.ringRatio = 2.0f;
        });
    // Ratio 2 doubles the followed pitch: 150 Hz gives 300 Hz here, and the held 220 Hz gives 440
    // Hz below.
    EXPECT_EQ (ring->fx.stages().ring.frequency(), 300.0f);
    ring->fx.heldPitch = 220.0f;
    // A new held pitch is picked up only when the next chunk begins.
    ring->chunk();
    EXPECT_EQ (ring->fx.stages().ring.frequency(), 440.0f);
    EXPECT_EQ (ring->fx.stages().tune.twoTapShifter().periodPitch(), 220.0f);
}

TEST (VocalFxFrame, BeatClockRunsWhileTheHostIsStopped)
{
    // At 120 beats a minute a chunk lasts 256 x 2 / 48000, about 0.0107 beats.
    const auto beatsPerChunk = kBlock * 120.0 / 60.0 / kRate;
    // An idle frame skips its stages but must still advance the clock, or beat-synced effects
    // would start out of place.
    for (const bool idle : {true, false})
    {
        LeadFx lead;
        lead.params.ringOn = !idle;
        for (int c = 0; c < 4; ++c)
        {
            lead.chunk();
            EXPECT_EQ (lead.fx.idle, idle);
            // The position is that of the chunk's start, so the first chunk reads 0 and the fourth
            // three chunk lengths.
            EXPECT_NEAR (lead.fx.beatPos, c * beatsPerChunk, 1.0e-12) << c;
        }

        // While the host plays, its own position counts and the free clock holds.
        const auto free = lead.fx.freeBeatPos;
        lead.chunk (true, 17.5);
        EXPECT_EQ (lead.fx.beatPos, 17.5);
        EXPECT_EQ (lead.fx.freeBeatPos, free);
    }
}

TEST (VocalFxFrame, StagesThatAreOffAndUnknownStagesLeaveTheAudioUntouched)
{
    // The fixed latency keeps the chain running; every stage after tune is switched off.
    LeadFx lead;
    lead.params.fixedLat = true;
    lead.chunk();
    ASSERT_FALSE (lead.fx.idle);
    // Starts at stage 1 because stage 0 is tune, which delays the audio here.
    EXPECT_TRUE (stagesLeaveAudio (lead.fx, 1, ostrel::VocalFX::numStages - 1));
    EXPECT_TRUE (stagesLeaveAudio (lead.fx, -1, -1));
    EXPECT_TRUE (stagesLeaveAudio (lead.fx, ostrel::VocalFX::numStages, ostrel::VocalFX::numStages));
}

TEST (VocalFxFrame, ResetKeepsTheFollowedPitchAndTheFreeClock)
{
    LeadFx lead;
    lead.params.pitchOn = lead.params.fixedLat = true;
    lead.fx.heldPitch = 300.0f;
    lead.chunk();
    stagesLeaveAudio (lead.fx, 0, 0); // samples counted, the latency crossfade in
    // Proves the stage really ran; without it the zero after the reset would show nothing.
    ASSERT_GT (lead.fx.stages().tune.samplesRun(), 0);
    const auto beat = lead.fx.freeBeatPos;
    lead.fx.reset();
    // The ring stage must still follow 300 Hz after a reset, rather than fall back to its 150 Hz
    // default.
    EXPECT_EQ (lead.fx.stages().ring.followedPitch(), 300.0f);
    EXPECT_EQ (lead.fx.freeBeatPos, beat);
    EXPECT_EQ (lead.fx.stages().tune.latencyLevel(), 0.0f);
    EXPECT_EQ (lead.fx.stages().tune.samplesRun(), 0);
    EXPECT_EQ (lead.fx.stages().tune.mode(), -1);
}

struct Space
{
    ostrel::SpaceFX fx;
    ostrel::FxParams params;

    // The block length sizes the buffer of leveller gains; chunks may still be longer than it.
    explicit Space (int block = kBlock) { fx.prepare (kRate, block); }

    // One chunk as the chain runs it: inputs, leveller, every stage, tails.
    bool chunk (int n = kBlock)
    {
        // Settings are handed over with each chunk, unlike the lead frame's stored pointer, so a
        // change to params counts from the next call.
        fx.beginChunk (params, 120.0, 0.0, 4, false);
        std::vector<float> left = ramp (n, 0.3f), right = ramp (n, 0.2f);
        fx.runLeveller (left.data(), right.data(), n);
        for (int s = 0; s < ostrel::SpaceFX::numStages; ++s)
            fx.stage (s, left.data(), right.data(), n);
        // Comes after the stages, so that the tails are judged with this chunk's output included.
        fx.trackTails (n);
        return fx.idle;
    }

    // Chunks until the chain is idle; the number of samples it took (-1 if not within seconds).
    int samplesUntilIdle (double seconds)
    {
        // Counts the samples before the chunk that reported idle, so the result is a multiple of
        // 256 and 0 means idle at once.
        for (int done = 0; done < (int) (seconds * kRate); done += kBlock)
            if (chunk())
                return done;
        return -1;
    }
};

TEST (SpaceFxFrame, IdleOnlyWithEverythingOffAndSilent)
{
    using Switch = std::function<void (ostrel::FxParams&)>;
    const struct
    {
        const char* name;
        Switch set;
    } busy[]{
        {"leveller", [] (auto& p) { p.level.on = true; }}, {"tone", [] (auto& p) { p.toneOn = true; }},
        {"double", [] (auto& p) { p.dblOn = true; }},      {"chorus", [] (auto& p) { p.choOn = true; }},
        {"widen", [] (auto& p) { p.wdOn = true; }},        {"delay", [] (auto& p) { p.dlyOn = true; }},
        {"reverb", [] (auto& p) { p.rvbOn = true; }},
    };

    Space quiet;
    EXPECT_TRUE (quiet.chunk());
    // Both ends lie outside the valid range, so this covers each stage and an unknown one on
    // either side.
    EXPECT_TRUE (stagesLeaveAudio (quiet.fx, -1, ostrel::SpaceFX::numStages));

    for (const auto& c : busy)
    {
        Space space;
        c.set (space.params);
        EXPECT_FALSE (space.chunk()) << c.name;
        // Stage types outside 0..5 do nothing.
        auto left = ramp (kBlock, 0.5f), right = ramp (kBlock, -0.25f);
        const auto originalLeft = left, originalRight = right;
        // Tried while a stage is on, so an unknown number can't slip through to an active stage.
        for (const int type : {-1, ostrel::SpaceFX::numStages})
            space.fx.stage (type, left.data(), right.data(), kBlock);
        EXPECT_TRUE (left == originalLeft && right == originalRight) << c.name;
    }
}

TEST (SpaceFxFrame, SwitchedOffStagesRunOnUntilTheirFadesAndTailsEnd)
{
    // The fades last 20 ms, which is 960 samples; the delay's first repeat comes one beat later,
    // 0.5 s at 120 beats a minute.
    const struct
    {
        const char* name;
        std::function<void (ostrel::FxParams&, bool)> set;
        double atLeast, atMost; // seconds until idle after switching off
    } cases[]{
        {"tone fade", [] (auto& p, bool on) { p.toneOn = on; }, 0.02, 0.03},
        {"widen fade", [] (auto& p, bool on) { p.wdOn = on; }, 0.02, 0.03},
        {"leveller ramp", [] (auto& p, bool on) { p.level.on = on; }, 0.02, 0.03},
        // The delay still has its first repeat (one beat) to play; the reverb rings for its decay.
        {"delay tail", [] (auto& p, bool on) { p.dlyOn = on; }, 0.5, 8.0},
        {"reverb tail", [] (auto& p, bool on) { p.rvbOn = on; }, 0.42, 6.0},
    };

    for (const auto& c : cases)
    {
        Space space;
        c.set (space.params, true);
        // Eight chunks are 2048 samples, enough for a 960-sample fade to reach full level before
        // the switch goes off.
        for (int i = 0; i < 8; ++i)
            space.chunk();
        c.set (space.params, false);
        // Searches a second beyond the upper limit, so a late finish is reported with its real
        // length. A search that gives up returns -1 and fails the lower limit.
        const auto samples = space.samplesUntilIdle (c.atMost + 1.0);
        // One block is allowed for because the count leaves out the chunk that went idle: 960 -
        // 256 = 704 for the fades.
        EXPECT_GE (samples, (int) (c.atLeast * kRate) - kBlock) << c.name;
        EXPECT_LE (samples, (int) (c.atMost * kRate)) << c.name;
        // Once idle, the frame has to stay so on the next chunk.
        EXPECT_TRUE (space.chunk()) << c.name;
    }
}

TEST (SpaceFxFrame, PrepareAndResetReturnToTheStartState)
{
    Space space (512);
    const auto& delay = space.fx.stages().delay;
    EXPECT_EQ (space.fx.levelGains().size(), 512u);
    EXPECT_TRUE (delay.isSilent() && space.fx.stages().reverb.isSilent());
    EXPECT_EQ (space.fx.fadeStep(), (float) (1.0 / (0.02 * kRate)));
    EXPECT_GE (delay.delayLines().left.size(), (int) (4.5 * kRate) + 8);
    // At 48 kHz the eighth line needs 5629 samples plus 64 spare.
    EXPECT_GE (space.fx.stages().reverb.lineCapacity (7), (int) (0.11728 * kRate) + 64);

    space.params.toneOn = space.params.dlyOn = space.params.level.on = true;
    space.params.level.ride = 100.0f;
    for (int i = 0; i < 4; ++i)
        space.chunk();
    // Makes sure there is state to clear, or the checks after the reset would pass without it.
    EXPECT_GT (space.fx.stages().tone.fadeLevel(), 0.0f);
    EXPECT_FALSE (delay.isSilent());

    space.fx.reset();
    EXPECT_EQ (space.fx.stages().tone.fadeLevel(), 0.0f);
    EXPECT_EQ (delay.fadeLevel(), 0.0f);
    EXPECT_TRUE (delay.isSilent() && space.fx.stages().reverb.isSilent());
    EXPECT_EQ (space.fx.leveller().ramp(), 0.0f);
    EXPECT_FALSE (space.fx.leveller().hasReference());
    EXPECT_TRUE (space.fx.stages().tone.remakesSections());
    // The random state goes back to a fixed seed, so the doubler repeats the same sequence after a
    // reset.
    EXPECT_EQ (space.fx.stages().doubler.randomState(), 0x9e3779b9u);
    for (auto g : space.fx.levelGains())
        ASSERT_EQ (g, 1.0f);
}

TEST (SpaceFxFrame, LevellerRunsOnChunksLongerThanItsGainBuffer)
{
    // The gain buffer holds 64 samples while the chunk below has 256.
    Space space (64);
    space.params.level = {true, 100.0f, 100.0f, 0.0f, 0.0f};
    space.fx.beginChunk (space.params, 120.0, 0.0, 4, false);
    std::vector<float> left ((size_t) kBlock, 0.0f), right ((size_t) kBlock, 0.0f);
    // The sound sits only in the last sample, well past the part whose gains can be kept.
    left.back() = right.back() = 0.5f;
    space.fx.runLeveller (left.data(), right.data(), kBlock);
    // The ramp ran over the whole chunk, not only the part whose gains were kept.
    EXPECT_FLOAT_EQ (space.fx.leveller().ramp(), std::min (1.0f, kBlock * space.fx.fadeStep()));
}

TEST (SpaceFxFrame, ShifterAtRatioOneIsAFixedDelay)
{
    ostrel::space::Shifter shifter;
    shifter.prepare (kRate);
    // With a window of 2880 samples this is 1 + 1439 = 1440.
    const auto delay = 1 + (int) ((shifter.window() - 2.0) / 2.0); // the tap at half the window
    ASSERT_EQ (shifter.window(), 0.06 * kRate);

    for (int i = 0; i < 4000; ++i)
    {
        // One impulse goes in at sample 100 and has to come out once, at 1540, at full level. The
        // zeros checked elsewhere rule out an echo from the other tap.
        const auto y = shifter.process (i == 100 ? 1.0f : 0.0f, 1.0);
        EXPECT_NEAR (y, i == 100 + delay ? 1.0f : 0.0f, 1.0e-6f) << i;
    }
    // At ratio one the read position doesn't drift, so the phase never leaves zero.
    EXPECT_EQ (shifter.phase(), 0.0);
}
} // namespace
