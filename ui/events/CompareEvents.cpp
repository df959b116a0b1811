// "measSlot" and "eoMatch": requests the audio thread reads for the compare modes.
#include "ui/PageChannel.h"

#include "plugin/PluginProcessor.h"
#include "ui/PayloadValues.h"

namespace ostrel
{
void PageChannel::onMeasSlot (const juce::var& payload)
{
    proc.requests().measSlotRequest.store (payload::toInt (payload["slot"]));
}

void PageChannel::onEoMatch (const juce::var& payload)
{
    proc.requests().eoOn.store (static_cast<bool> (payload["on"]));
    if (static_cast<bool> (payload["fresh"]))
        proc.requests().eoFresh.store (true);
}
} // namespace ostrel
