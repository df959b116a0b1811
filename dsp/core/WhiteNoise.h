#pragma once

#include <cstdint>

namespace ostrel
{

// 32-bit xorshift white noise, -1..1.
struct WhiteNoise
{
    std::uint32_t state = 2654435769u; // the golden-ratio constant 0x9E3779B9

    float next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (float) (std::int32_t) state * 4.656612873077392578125e-10f; // 2^-31
    }
};

} // namespace ostrel
