#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// The thirteen effect slots of a chain: 0..6 the lead effects (tune, ring, drive, metal, sweep, glitch,
// tape), 7..12 the space effects (tone, double, chorus, widen, delay, reverb).
inline constexpr int kChainSlots = 13;
inline constexpr int kFirstSpaceSlot = 7;
using ChainOrder = std::array<int, kChainSlots>;

// Slot i at position i.
inline constexpr std::uint64_t kIdentityChainOrder = 0xCBA9876543210ull;

// Every slot 0..12 exactly once.
bool isChainPermutation (const ChainOrder&) noexcept;
// The slot at position i in bits 4i..4i+3; bits 52..63 stay zero.
std::uint64_t packChainOrder (const ChainOrder&) noexcept;
ChainOrder unpackChainOrder (std::uint64_t word) noexcept;
// The slots in position order as decimal text joined by "," ("0,1,2,...,12").
juce::String chainOrderText (const ChainOrder&);

// One step of a chain run.
struct ChainStep
{
    enum class Kind
    {
        leadStage,  // a VocalFX stage
        spaceStage, // a SpaceFX stage
        softClip    // right after the last lead stage
    };
    Kind kind = Kind::leadStage;
    int stage = 0; // the stage of its class: slot, or slot - 7 for the space stages
};

struct ChainPlan
{
    std::array<ChainStep, kChainSlots + 1> steps {};
    int count = 0;
};

// The steps one chain takes for an order word. The lead chain visits every slot and soft-clips right
// after its last lead slot; the harmony chain runs the space slots only.
ChainPlan planChain (std::uint64_t word, bool lead) noexcept;
