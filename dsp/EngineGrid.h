#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace ostrel
{

// The step grid the band gains read: written by the processor, read by the engine once per control tick.
struct EngineGrid
{
    std::array<std::atomic<std::uint32_t>, 12> seq; // step masks per row (row 0 = highest bands), bit j = step j on
    std::array<std::atomic<int>, 16> map;            // scramble column targets 0..15
    std::array<std::atomic<float>, 24> smear;        // smear amount 0..1 across the bands
};

} // namespace ostrel
