#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace ostrel
{

// The step grid the band gains read: written by the processor, read by the engine once per control tick.
struct EngineGrid
{
    // Every step on, the scramble map mirrored top to bottom, smear 0.5 across the bands.
    EngineGrid() noexcept
    {
        for (auto& mask : seq)
            mask.store (0xFFFFFFFFu);
        for (size_t i = 0; i < map.size(); ++i)
            map[i].store (15 - (int) i);
        for (auto& amount : smear)
            amount.store (0.5f);
    }

    std::array<std::atomic<std::uint32_t>, 12> seq; // step masks per row (row 0 = highest bands), bit j = step j on
    std::array<std::atomic<int>, 16> map;            // scramble column targets 0..15
    std::array<std::atomic<float>, 24> smear;        // smear amount 0..1 across the bands
};

} // namespace ostrel
