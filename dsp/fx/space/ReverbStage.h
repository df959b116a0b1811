#pragma once

#include "dsp/core/Biquad.h"
#include "dsp/core/FloatRing.h"
#include "dsp/fx/space/Shifter.h"
#include "dsp/fx/space/SpaceChunk.h"
#include "dsp/fx/space/TailFollower.h"
#include "dsp/fx/space/TailGate.h"
#include "dsp/fx/space/VoiceDuck.h"

#include <array>
#include <span>

namespace ostrel::space
{
// Stage 5, reverb: pre-delay, four all-pass diffusers and eight damped delay lines in a Householder
// feedback network (three of them slowly modulated), sized and decayed by the size, with a gate that
// cuts the tail after the voice stops, an octave-up shimmer fed back from its own output, and a duck
// under the voice.
class ReverbStage
{
public:
    void prepare (double newSampleRate);
    void reset() noexcept;

    // Whether the reverb runs this chunk (on, or its tail still sounding).
    void beginChunk (const FxParams& p) noexcept { tail.beginChunk (p.rvbOn); }
    bool running() const noexcept { return tail.run; }
    // wash: what the delay sends in this chunk, from its first sample.
    void process (const SpaceChunk& chunk, std::span<const float> wash, float* left, float* right, int n) noexcept;
    // After the chain: follows the tail until it falls silent.
    void trackTail (const FxParams& p, int n) noexcept;

    float fadeLevel() const noexcept { return fade; }
    bool isSilent() const noexcept { return tail.silent; }
    const std::array<double, 8>& lineLengths() const noexcept { return lineLength; } // samples
    const std::array<float, 8>& lineGains() const noexcept { return lineGain; }
    int lineCapacity (size_t k) const noexcept { return lines[k].size(); }
    float smoothedSize() const noexcept { return sizeSmooth; }
    float gateLevel() const noexcept { return gate.gain(); }
    float duckLevel() const noexcept { return duck.depthNow(); } // dB

private:
    void clearSound() noexcept; // the rings and what rings in them
    void repair() noexcept;

    double sampleRate = 48000.0;
    std::array<FloatRing, 8> lines;
    std::array<double, 8> lineLength{};
    std::array<float, 8> lineGain{}, lineDamp{}, lineDampCoef{};
    std::array<double, 3> modPhase{};
    std::array<FloatRing, 4> diffusers;
    FloatRing preDelay;
    Biquad highPass, lowPass;
    float fade = 0.0f;
    float sizeSmooth = -1.0f;
    int sizeCountdown = 0;
    TailGate gate;
    VoiceDuck duck;
    Shifter shifter;
    float shimmerFeed = 0.0f;
    TailFollower tail;
};
} // namespace ostrel::space
