// The 33 ms push: parameters after a change, then the live values.
#include "ui/PageChannel.h"

#include "plugin/PluginProcessor.h"

namespace ostrel
{
void PageChannel::tick()
{
    if (! pageReady)
        return;

    if (proc.stateChanged.exchange (false))
    {
        sendParams();
        sendSamples();
    }

    const auto revision = proc.partsRevision.load();
    if (revision != partsSeen)
    {
        partsSeen = revision;
        sendParts();
    }

    sendMeters();
    sendAnalysisWhenDone();
}

void PageChannel::sendParts()
{
    emit ("parts", proc.partsVar());
}
} // namespace ostrel
