// "measSlot" and "eoMatch": requests the audio thread reads for the compare modes.
#include "ui/PageChannel.h"

#include "plugin/PluginProcessor.h"
#include "ui/PayloadValues.h"

namespace ostrel
{
void PageChannel::onMeasSlot (const juce::var& payload)
{
    proc.measSlotRequest.store (payload::toInt (payload["slot"]));
}

void PageChannel::onEoMatch (const juce::var& payload)
{
    proc.eoOn.store (static_cast<bool> (payload["on"]));
    if (static_cast<bool> (payload["fresh"]))
        proc.eoFresh.store (true);
}
} // namespace ostrel
