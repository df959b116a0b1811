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
        sendParams();

    sendMeters();
}
} // namespace ostrel
