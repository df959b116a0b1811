// dsp/fx/space: the space effects. SpaceFX owns the leveller and the six stages (ToneStage, DoubleStage,
// ChorusStage, WidenStage, DelayStage, ReverbStage), each a small object with its state private that
// reads the chunk's SpaceChunk; beside them the parts of the bigger stages (DelayThrow and ThrowChoir,
// RepeatPitch, TailGate, VoiceDuck, TailFollower, Shifter) and StageMath. plugin/audio runs one SpaceFX
// per chain on the audio thread.
#pragma once

#include "dsp/fx/FxParams.h"
#include "dsp/fx/VocalLevel.h"
#include "dsp/fx/space/ChorusStage.h"
#include "dsp/fx/space/DelayStage.h"
#include "dsp/fx/space/DoubleStage.h"
#include "dsp/fx/space/ReverbStage.h"
#include "dsp/fx/space/SpaceChunk.h"
#include "dsp/fx/space/ToneStage.h"
#include "dsp/fx/space/WidenStage.h"

#include <span>
#include <vector>

namespace ostrel
{
// The space effects of one chain (tone, double, chorus, widen, delay, reverb) with its leveller. Per
// chunk the audio path calls beginChunk, then the chain runs runLeveller and the stages in its order,
// then trackTails.
class SpaceFX
{
public:
    static constexpr int numStages = 6;
    static constexpr int defaultBlockSize = 32768;

    // Sizes every ring and buffer for the rate and for chunks of up to maxBlockSize samples, then
    // reset(). Not on the audio thread.
    void prepare (double newSampleRate, int maxBlockSize);
    void prepare (double newSampleRate);
    void reset() noexcept;

    // Chunk inputs: this chain's record (kept by pointer for the chunk) and the transport; sets the
    // run flags of delay and reverb and the idle flag.
    void beginChunk (const FxParams& p, double hostBpm, double hostBeat, int barBeats, bool hostPlaying) noexcept;
    // Nothing is on, every fade is out and the delay and reverb tails have died: the chain adds nothing.
    bool isIdleNow() const noexcept;

    // The leveller, first in the chain; leaves its per-sample gain in levelGains.
    void runLeveller (float* left, float* right, int n) noexcept;
    // Runs stage type (0 tone .. 5 reverb) in place on n samples; nothing while idle or for other types.
    void stage (int type, float* left, float* right, int n) noexcept;
    // After the chain has run: follows the delay and reverb tails until they fall silent.
    void trackTails (int n) noexcept;

    // The delay in samples that delay time index dlyTime asks for at the chunk's tempo and metre.
    double delayTargetSamples (int dlyTime) const noexcept { return chain.delay.targetSamples (chunk, dlyTime); }
    float fadeStep() const noexcept { return chunk.fadeStep; } // per sample, of every stage fade (20 ms)
    const VocalLevel& leveller() const noexcept { return level; }
    std::span<const float> levelGains() const noexcept { return gains; } // 1 where the leveller did nothing

    // The stages, each once; the chain runs them in its own order.
    struct Stages
    {
        space::ToneStage tone;
        space::DoubleStage doubler;
        space::ChorusStage chorus;
        space::WidenStage widen;
        space::DelayStage delay;
        space::ReverbStage reverb;
    };
    const Stages& stages() const noexcept { return chain; }

    bool idle = true; // this chunk's, from beginChunk

private:
    space::SpaceChunk chunk;
    VocalLevel level;
    std::vector<float> gains = std::vector<float> (1, 1.0f); // one chunk long
    Stages chain;
};

} // namespace ostrel
