#pragma once

#include "dsp/core/FloatRing.h"
#include "dsp/fx/space/RandomWander.h"
#include "dsp/fx/space/SpaceChunk.h"

#include <array>
#include <cstdint>

namespace ostrel::space
{
// Stage 1, double: two copies of the voice read from the double ring at their own delays, panned
// apart by the width. Natural lets each delay wander at random like a second take; Wobbly adds a
// tape-like wobble. Tightness sets how late the copies are and how far they wander.
class DoubleStage
{
public:
    void prepare (double newSampleRate);
    void reset() noexcept
    {
        fade = 0.0f;
        random = 0x9e3779b9u;
        clear();
    }
    void process (const SpaceChunk& chunk, float* left, float* right, int n) noexcept;

    float fadeLevel() const noexcept { return fade; }
    const std::array<double, 2>& delays() const noexcept { return delay; } // samples, of the two copies
    std::uint32_t randomState() const noexcept { return random; }

private:
    void clear() noexcept;

    double sampleRate = 48000.0;
    float fade = 0.0f;
    std::uint32_t random = 0x9e3779b9u;
    FloatRing ring; // the mono voice
    int styleInUse = 0;
    std::array<double, 2> base{}, delay{}; // samples
    std::array<RandomWander, 2> wander{};
    std::array<double, 2> wobblePhase{};
};
} // namespace ostrel::space
