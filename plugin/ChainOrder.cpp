// The effect order word, its hand-over from the message thread and the fade around an order change.
#include "plugin/ChainOrder.h"
#include "plugin/PluginProcessor.h"

// The test for a duplicate slot is enough to prove the set complete: thirteen entries, each within
// 0..12 and none repeated, must cover every slot.
bool isChainPermutation (const ChainOrder& order) noexcept
{
    std::array<bool, kChainSlots> seen {};
    for (auto slot : order)
    {
        // The range tests come first so that a bad slot number never indexes `seen`.
        if (slot < 0 || slot >= kChainSlots || seen[(size_t) slot])
            return false;
        seen[(size_t) slot] = true;
    }
    return true;
}

std::uint64_t packChainOrder (const ChainOrder& order) noexcept
{
    std::uint64_t word = 0;
    // Swapping the first two slots of the identity order gives 0xCBA9876543201: slot 1 lands in
    // bits 0..3 and slot 0 in bits 4..7.
    for (size_t position = 0; position < order.size(); ++position)
        word |= ((std::uint64_t) order[position] & 0xFu) << (4 * position);
    return word;
}

ChainOrder unpackChainOrder (std::uint64_t word) noexcept
{
    ChainOrder order {};
    for (size_t position = 0; position < order.size(); ++position)
        order[position] = (int) ((word >> (4 * position)) & 0xFu);
    return order;
}

juce::String chainOrderText (const ChainOrder& order)
{
    juce::StringArray slots;
    for (auto slot : order)
        slots.add (juce::String (slot));
    return slots.joinIntoString (",");
}

ChainPlan planChain (std::uint64_t word, bool lead) noexcept
{
    const auto order = unpackChainOrder (word);
    // Found before the plan is built, since the soft clip must follow the last lead slot wherever
    // it sits. For the order 7,0,1,...,6,8,...,12 it is position 7: the lead plan has 14 steps
    // with the clip at index 8, the harmony plan 6 steps.
    int lastLead = -1;
    for (int position = 0; position < kChainSlots; ++position)
        if (order[(size_t) position] < kFirstSpaceSlot)
            lastLead = position;

    ChainPlan plan;
    const auto add = [&plan] (ChainStep::Kind kind, int stage) { plan.steps[(size_t) plan.count++] = { kind, stage }; };
    for (int position = 0; position < kChainSlots; ++position)
    {
        const auto slot = order[(size_t) position];
        if (slot >= kFirstSpaceSlot && slot < kChainSlots)
            add (ChainStep::Kind::spaceStage, slot - kFirstSpaceSlot);
        else if (lead && slot < kFirstSpaceSlot)
            add (ChainStep::Kind::leadStage, slot);
        if (lead && position == lastLead)
            add (ChainStep::Kind::softClip, 0);
    }
    return plan;
}

bool OstrelProcessor::setChainOrder (const ChainOrder& order)
{
    if (! isChainPermutation (order))
        return false;

    // The whole order travels in one atomic word, so the audio thread cannot pick up half of an
    // old order and half of a new one.
    requestedChainOrder.exchange (packChainOrder (order));
    valueTreeState.state.setProperty ("fxOrder", chainOrderText (order), nullptr);
    return true;
}

// The output fades out over 5 ms, the chain switches to the requested order at silence and fades back in.
void OstrelProcessor::fadeOrderChange (int n) noexcept
{
    const auto requested = requestedChainOrder.load();
    if (requested == activeChainOrder && chainFadeGain >= 1.0f)
        return;

    // At 48000 Hz the step is 1/240, a full fade in 240 samples.
    const auto step = (float) (1.0 / (0.005 * sampleRateOrDefault()));
    const bool changing = requested != activeChainOrder;
    auto* left = engineBuffer.getWritePointer (0);
    auto* right = engineBuffer.getWritePointer (1);
    for (int i = 0; i < n; ++i)
    {
        // If the request returns to the active order during the fade-out, `changing` is false and
        // the gain climbs back from where it stands.
        chainFadeGain = changing ? juce::jmax (0.0f, chainFadeGain - step) : juce::jmin (1.0f, chainFadeGain + step);
        left[i] *= chainFadeGain;
        right[i] *= chainFadeGain;
    }

    // The switch waits for the end of the call, so samples after the gain reaches zero stay silent
    // and the fade-in starts with the next call.
    if (changing && chainFadeGain <= 0.0f)
        activeChainOrder = requested;
}
