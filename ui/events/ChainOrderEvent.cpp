// "fxOrder": the page's order of the thirteen effect slots.
#include "ui/PageChannel.h"

#include "plugin/PluginProcessor.h"
#include "ui/PayloadValues.h"

#include <array>

namespace ostrel
{
// Anything but 13 entries is ignored; the processor refuses orders that are not a permutation.
void PageChannel::onFxOrder (const juce::var& payload)
{
    const auto* slots = payload.getArray();
    ostrel::ChainOrder order {};
    if (slots == nullptr || slots->size() != static_cast<int> (order.size()))
        return;

    for (size_t i = 0; i < order.size(); ++i)
        order[i] = payload::toInt (slots->getReference (static_cast<int> (i)));
    proc.session().setChainOrder (order);
}
} // namespace ostrel
