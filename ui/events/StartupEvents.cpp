// "ready" and the "hello" answer: the window state the page needs once per load.
#include "ui/PageChannel.h"

#include "plugin/PluginProcessor.h"
#include "ui/PayloadValues.h"

#ifndef OSTREL_BUILD_STAMP
    #define OSTREL_BUILD_STAMP ""
#endif

namespace ostrel
{
void PageChannel::onReady (const juce::var&)
{
    pageReady = true;
    emit ("hello", hello());
    proc.stateChanged.exchange (true);
    sendPresetList();
}

juce::var PageChannel::hello() const
{
    const auto& state = proc.valueTreeState.state;
    auto h = payload::object();
    h->setProperty ("version", OSTREL_VERSION);
    h->setProperty ("build", OSTREL_BUILD_STAMP);
    h->setProperty ("undo", proc.undoHistory);
    h->setProperty ("midi", proc.isMidiBuild());
    h->setProperty ("skin", state.getProperty ("skin", "dark"));
    if (state.hasProperty ("layout"))
        h->setProperty ("layout", state.getProperty ("layout"));
    h->setProperty ("uiMeta", state.getProperty ("uiMeta", ""));
    h->setProperty ("grid", proc.gridToVar());

    juce::Array<juce::var> order;
    const auto word = proc.requestedChainOrder.load();
    for (int slot = 0; slot < 13; ++slot)
        order.add (static_cast<int> ((word >> (4 * slot)) & 15u));
    h->setProperty ("fxOrder", order);

    h->setProperty ("sections", juce::JSON::parse (state.getProperty ("sections").toString()));
    h->setProperty ("parts", proc.partsVar());
    h->setProperty ("lookaheadMs", proc.engineLatency() * 1000.0 / juce::jmax (sampleRate(), 1.0));

    const auto size = host.windowSize ? host.windowSize() : juce::Point<int>();
    h->setProperty ("w", size.x);
    h->setProperty ("h", size.y);
    return h.get();
}
} // namespace ostrel
