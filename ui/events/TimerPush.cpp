// The 33 ms push: parameters after a change, then the live values.
#include "ui/PageChannel.h"

#include "plugin/PluginProcessor.h"

namespace ostrel
{
void PageChannel::tick()
{
    if (! pageReady)
        return;

    if (proc.session().stateChanged.exchange (false))
    {
        sendParams();
        sendSamples();
    }

    const auto revision = proc.session().partsRevision.load();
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
    emit ("parts", proc.session().partsVar());
}
} // namespace ostrel
