/*
 * Runs the leveller and six effect stages over a chunk of stereo audio in place. beginChunk()
 * comes first, as it fills the shared chunk data and decides whether the chain is idle. The caller
 * then runs runLeveller() and the stages one by one, and trackTails() last.
 */
#include "dsp/fx/space/SpaceFX.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{
void SpaceFX::prepare (double newSampleRate)
{
    prepare (newSampleRate, defaultBlockSize);
}

void SpaceFX::prepare (double newSampleRate, int maxBlockSize)
{
    // At 48 kHz this is 1/960 per sample, a full fade in 20 ms.
    chunk.fadeStep = (float) (1.0 / (0.02 * newSampleRate));
    chain.tone.prepare (newSampleRate);
    chain.doubler.prepare (newSampleRate);
    chain.chorus.prepare (newSampleRate);
    chain.widen.prepare (newSampleRate);
    chain.delay.prepare (newSampleRate);
    chain.reverb.prepare (newSampleRate);
    level.prepare (newSampleRate);
    gains.assign ((size_t) std::max (1, maxBlockSize), 1.0f);
    reset();
}

void SpaceFX::reset() noexcept
{
    chain.tone.reset();
    chain.doubler.reset();
    chain.chorus.reset();
    chain.widen.reset();
    chain.delay.reset();
    chain.reverb.reset();
    level.reset();
    std::fill (gains.begin(), gains.end(), 1.0f);
}

void SpaceFX::beginChunk (const FxParams& p, double hostBpm, double hostBeat, int barBeats, bool hostPlaying) noexcept
{
    // Only the address is kept, so p must stay alive until the chunk's last call.
    chunk.params = &p;
    chunk.bpm = std::isfinite (hostBpm) ? hostBpm : 120.0;
    chunk.beatPos = std::isfinite (hostBeat) ? hostBeat : 0.0;
    chunk.beatsPerBar = barBeats;
    chunk.playing = hostPlaying;
    // A view rather than a copy: the gains runLeveller() writes later in the chunk are the ones
    // sendGain() reads.
    chunk.levelGains = gains;
    chain.delay.beginChunk (p);
    chain.reverb.beginChunk (p);
    // Must follow the two beginChunk() calls above, because isIdleNow() asks whether the delay and
    // reverb are running.
    idle = isIdleNow();
}

bool SpaceFX::isIdleNow() const noexcept
{
    if (chunk.params == nullptr)
        return true;

    const auto& p = *chunk.params;
    // A stage switched off still needs processing until its fade reaches zero, otherwise it would
    // cut off abruptly.
    const auto fading = chain.tone.fadeLevel() > 0.0f || chain.doubler.fadeLevel() > 0.0f ||
                        chain.chorus.fadeLevel() > 0.0f || chain.widen.fadeLevel() > 0.0f;
    return !(p.level.on || level.ramp() > 0.0f || p.toneOn || p.dblOn || p.choOn || p.wdOn || fading ||
             chain.delay.running() || chain.reverb.running());
}

void SpaceFX::runLeveller (float* left, float* right, int n) noexcept
{
    if (idle || chunk.params == nullptr || n < 1)
        return;

    // Gains are kept for as many samples as the buffer holds; the sends count the rest as 1.
    const auto kept = std::min (n, (int) gains.size());
    level.process (left, right, kept, chunk.params->level, gains.data());
    if (n > kept)
        level.process (left + kept, right + kept, n - kept, chunk.params->level, nullptr);
}

void SpaceFX::stage (int type, float* left, float* right, int n) noexcept
{
    if (idle || chunk.params == nullptr || type < 0 || type >= numStages || n < 1)
        return;

    switch (type)
    {
    case 0:
        chain.tone.process (chunk, left, right, n);
        break;
    case 1:
        chain.doubler.process (chunk, left, right, n);
        break;
    case 2:
        chain.chorus.process (chunk, left, right, n);
        break;
    case 3:
        chain.widen.process (chunk, left, right, n);
        break;
    case 4:
        chain.delay.process (chunk, left, right, n);
        break;
    default:
        // The wash is empty until the delay has run in this chunk, so stage 4 has to come before
        // the reverb for its repeats to reach it.
        chain.reverb.process (chunk, chain.delay.wash(), left, right, n);
        break;
    }
}

void SpaceFX::trackTails (int n) noexcept
{
    if (chunk.params == nullptr || n < 1)
        return;

    chain.delay.trackTail (*chunk.params, n);
    chain.reverb.trackTail (*chunk.params, n);
}
} // namespace ostrel
