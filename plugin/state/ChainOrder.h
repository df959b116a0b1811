#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <optional>

namespace ostrel
{
inline constexpr int chainSlotCount = 13;
using ChainOrder = std::array<int, chainSlotCount>;

// Slot i at position i.
ChainOrder identityChainOrderSlots() noexcept;

// True when the values are each of 0..12 exactly once.
bool isChainPermutation (const ChainOrder&) noexcept;

// Position i in bits 4i..4i+3.
std::uint64_t packChainOrder (const ChainOrder&) noexcept;

// The "fxOrder" text: the slot numbers in position order joined by ",".
juce::String chainOrderText (const ChainOrder&);

// Reads "fxOrder" text: exactly 13 comma-separated decimal integers (leading whitespace and a sign
// allowed, reading stops at the first non-digit, a token without digits reads 0). Any other count
// gives nothing; the values are not checked for being a permutation.
std::optional<ChainOrder> parseChainOrderText (const juce::String&);
} // namespace ostrel
