#pragma once

#include "plugin/state/ChainOrder.h"

#include <array>
#include <cstdint>

namespace ostrel
{
// Slots 0..6 are the lead effects (tune, ring, drive, metal, sweep, glitch, tape), 7..12 the space
// effects (tone, double, chorus, widen, delay, reverb).
inline constexpr int firstSpaceSlot = 7;

// The slots of an order word in position order (position i from bits 4i..4i+3).
ChainOrder unpackChainOrder (std::uint64_t word) noexcept;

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
    int stage = 0; // the stage of its class: the slot, or slot - 7 for the space stages
};

struct ChainPlan
{
    std::array<ChainStep, chainSlotCount + 1> steps {};
    int count = 0;
};

// The steps one chain takes for an order word. The lead chain visits every slot and soft-clips right
// after its last lead slot; the harmony chain runs the space slots only.
ChainPlan planChain (std::uint64_t word, bool lead) noexcept;
} // namespace ostrel
