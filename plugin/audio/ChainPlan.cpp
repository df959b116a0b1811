/*
 * Decodes a packed chain order and lays out the steps a lead or harmony chain runs, as a plan of
 * fixed size that needs no allocation.
 */
#include "plugin/audio/ChainPlan.h"

namespace ostrel
{
ChainOrder unpackChainOrder (std::uint64_t word) noexcept
{
    ChainOrder order {};
    // For example, a word ending in 0x21 puts slot 1 at position 0 and slot 2 at position 1.
    for (size_t position = 0; position < order.size(); ++position)
        order[position] = (int) ((word >> (4u * position)) & 0xfu);
    return order;
}

ChainPlan planChain (std::uint64_t word, bool lead) noexcept
{
    const auto order = unpackChainOrder (word);
    // Stays -1 without a lead slot, and then no soft clip is added.
    int lastLead = -1;
    for (int position = 0; position < chainSlotCount; ++position)
        if (order[(size_t) position] < firstSpaceSlot)
            lastLead = position;

    ChainPlan plan;
    const auto add = [&plan] (ChainStep::Kind kind, int stage) { plan.steps[(size_t) plan.count++] = { kind, stage }; };
    for (int position = 0; position < chainSlotCount; ++position)
    {
        const auto slot = order[(size_t) position];
        // Four bits can hold numbers beyond the last slot; those get no step.
        if (slot >= firstSpaceSlot && slot < chainSlotCount)
            add (ChainStep::Kind::spaceStage, slot - firstSpaceSlot);
        else if (lead && slot < firstSpaceSlot)
            add (ChainStep::Kind::leadStage, slot);
        if (lead && position == lastLead)
            add (ChainStep::Kind::softClip, 0);
    }
    return plan;
}
} // namespace ostrel
