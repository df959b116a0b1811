#pragma once

#include "dsp/fx/space/StageMath.h"

#include <cstdint>

namespace ostrel::space
{
// A smooth random movement in -1..1: from one random point to the next over a random number of
// samples, with an S-shaped step between them.
struct RandomWander
{
    float from = 0.0f, to = 0.0f;
    int position = 0, length = 0;

    void reset() noexcept { *this = {}; }

    float next (std::uint32_t& random, int shortest, int longest) noexcept
    {
        if (position >= length)
        {
            from = to;
            to = bipolarRandom (random);
            const auto spread = (std::uint32_t) std::max (1, longest - shortest + 1);
            length = std::max (1, shortest) + (int) ((random >> 8) % spread);
            position = 0;
        }
        const auto s = (float) position / (float) length;
        ++position;
        return from + (to - from) * s * s * (3.0f - 2.0f * s);
    }
};
} // namespace ostrel::space
