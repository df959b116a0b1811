// "ready" and the "hello" answer: the window state the page needs once per load.
#include "ui/PageChannel.h"

#include "plugin/PluginProcessor.h"
#include "ui/PayloadValues.h"

#ifndef OSTREL_BUILD_STAMP
    // Lets a build that defines no stamp compile; hello() sends this value as "build".
    #define OSTREL_BUILD_STAMP ""
#endif

namespace ostrel
{
namespace
{
    // The host's name when JUCE knows the program, else empty: the page words what it says of it.
    juce::String hostDescription()
    {
        const juce::PluginHostType hostType;
        return hostType.type == juce::PluginHostType::UnknownHost ? juce::String() : juce::String (hostType.getHostDescription());
    }
} // namespace

void PageChannel::onReady (const juce::var&)
{
    // Until this is set, tick() returns at once and pushes nothing.
    pageReady = true;
    emit ("hello", hello());
    // Raises the flag that tick() consumes, so the next tick sends parameters and samples even
    // when nothing has changed since the last load. The old value is not needed.
    proc.session().stateChanged.exchange (true);
    sendPresetList();
}

juce::var PageChannel::hello() const
{
    auto h = payload::object();
    h->setProperty ("version", OSTREL_VERSION);
    h->setProperty ("build", OSTREL_BUILD_STAMP);
    h->setProperty ("undo", proc.session().undoHistory);
    h->setProperty ("midi", proc.isMidiBuild());
    const auto skin = proc.session().stateProperty ("skin");
    h->setProperty ("skin", skin.isVoid() ? juce::var ("dark") : skin);
    // A layout that was never stored is left out of the message altogether, while a missing skin
    // is replaced by "dark".
    if (const auto layout = proc.session().stateProperty ("layout"); ! layout.isVoid())
        h->setProperty ("layout", layout);
    h->setProperty ("uiMeta", proc.session().stateProperty ("uiMeta").toString());
    h->setProperty ("grid", proc.session().gridToVar());

    juce::Array<juce::var> order;
    // Thirteen slots of 4 bits each, slot 0 in the lowest bits: a word ending in hex 21 gives 1
    // for slot 0 and 2 for slot 1. The slots take 52 bits, so the word must stay wider than 32.
    const auto word = proc.session().requestedChainOrder();
    for (int slot = 0; slot < 13; ++slot)
        order.add (static_cast<int> ((word >> (4 * slot)) & 15u));
    h->setProperty ("fxOrder", order);

    // Kept in the state as JSON text; text that does not parse becomes a void value here.
    h->setProperty ("sections", juce::JSON::parse (proc.session().stateProperty ("sections").toString()));
    h->setProperty ("parts", proc.session().partsVar());
    h->setProperty ("samples", proc.session().sampleNames());
    h->setProperty ("samplesMissing", proc.session().sampleMissing());
    // The engine's own latency in samples, sent as milliseconds; "latencyMs" in meters() comes
    // from the reported latency instead.
    h->setProperty ("lookaheadMs", proc.engineLatency() * 1000.0 / juce::jmax (sampleRate(), 1.0));

    // Without a window-size callback the page is told 0 by 0.
    const auto size = host.windowSize ? host.windowSize() : juce::Point<int>();
    h->setProperty ("w", size.x);
    h->setProperty ("h", size.y);
    h->setProperty ("host", hostDescription());
    h->setProperty ("standalone", proc.wrapperType == juce::AudioProcessor::wrapperType_Standalone);
    return h.get();
}
} // namespace ostrel
