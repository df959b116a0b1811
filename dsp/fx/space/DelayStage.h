#pragma once

#include "dsp/core/Biquad.h"
#include "dsp/fx/space/DelayThrow.h"
#include "dsp/fx/space/RepeatPitch.h"
#include "dsp/fx/space/SpaceChunk.h"
#include "dsp/fx/space/TailFollower.h"

#include <array>
#include <span>
#include <vector>

namespace ostrel::space
{
// Stage 4, delay: a tempo-synced stereo (or ping-pong) delay sent from the voice, with a high-passed,
// toned and saturated feedback path, repeats optionally pitched by a shifter, ducking under the
// voice, a send into the reverb (wash) and the throw of phrase ends.
class DelayStage
{
public:
    void prepare (double newSampleRate);
    void reset() noexcept;

    // Whether the delay runs this chunk (on, or its tail still sounding); no wash yet.
    void beginChunk (const FxParams& p) noexcept
    {
        tail.beginChunk (p.dlyOn);
        washCount = 0;
        washReady = false;
    }
    bool running() const noexcept { return tail.run; }
    void process (const SpaceChunk& chunk, float* left, float* right, int n) noexcept;
    // After the chain: follows the tail until it falls silent.
    void trackTail (const FxParams& p, int n) noexcept;

    // The delay in samples that delay time index dlyTime asks for at the chunk's tempo and metre.
    double targetSamples (const SpaceChunk& chunk, int dlyTime) const noexcept;
    // What the delay sends to the reverb this chunk; empty until it has run.
    std::span<const float> wash() const noexcept { return {washBuffer.data(), washReady ? (size_t) washCount : 0}; }

    float fadeLevel() const noexcept { return fade; }
    bool isSilent() const noexcept { return tail.silent; }
    const DelayLines& delayLines() const noexcept { return lines; }
    const DelayThrow& phraseThrow() const noexcept { return throwing; }

private:
    void repair() noexcept;

    double sampleRate = 48000.0;
    DelayLines lines;
    std::array<Biquad, 2> highPass{};
    std::array<float, 2> toneState{}, toneCoef{};
    float fade = 0.0f;
    double time = 0.0; // smoothed, samples; 0 unset
    float env = 0.0f;
    RepeatPitch pitch;
    DelayThrow throwing;
    std::vector<float> washBuffer;
    int washCount = 0;
    bool washReady = false;
    TailFollower tail;
};
} // namespace ostrel::space
