#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

namespace ostrel
{
// The step grid in its exchange form: sequencer rows, band routing map and per-band smear.
struct StepGridValues
{
    static constexpr int seqRows = 12, mapBands = 16, smearBands = 24;

    std::array<std::uint32_t, seqRows> seq {};
    std::array<int, mapBands> map {};
    std::array<float, smearBands> smear {};

    // Every row on, map 15 down to 0, smear 0.5.
    static StepGridValues defaults() noexcept;
};

// Stores what a grid JSON object carries: "seq" elements keep the low 32 bits of their integer
// part, "map" is held to 0..15 and "smear" to 0..1. Non-finite elements, elements past each
// table's size and missing or non-array members leave the values as they are.
void applyGridVar (StepGridValues&, const juce::var&);

// {seq, map, smear} with every element of the three tables.
juce::var gridValuesToVar (const StepGridValues&);
} // namespace ostrel
