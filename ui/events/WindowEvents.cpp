// "ui" and "resize": window settings the host project keeps, and size requests.
#include "ui/PageChannel.h"

#include "plugin/PluginProcessor.h"
#include "plugin/state/StateProperties.h"
#include "ui/PayloadValues.h"
#include "ui/WindowSize.h"

namespace ostrel
{
namespace
{
// Only the page's own skins and layouts are stored; anything else would come back in every "hello".
const juce::StringArray kSkins { "dark", "light", "blender", "eq" };
const juce::StringArray kLayouts { "clean", "classic" };

bool isOneOf (const juce::var& value, const juce::StringArray& known)
{
    return value.isString() && known.contains (value.toString());
}
} // namespace

void PageChannel::onUi (const juce::var& payload)
{
    if (isOneOf (payload["skin"], kSkins))
        proc.session().setStateProperty ("skin", payload["skin"]);
    if (isOneOf (payload["layout"], kLayouts))
        proc.session().setStateProperty ("layout", payload["layout"]);
    if (payload.hasProperty ("meta"))
        proc.session().setStateProperty ("uiMeta", payload::toTextCut (payload["meta"], maxUiMetaChars));
}

void PageChannel::onResize (const juce::var& payload)
{
    const auto w = window::clampWidth (payload["w"]);
    const auto h = window::clampHeight (payload["h"]);
    if (host.windowSize && host.windowSize() != juce::Point<int> (w, h) && host.resizeWindow)
        host.resizeWindow (w, h);

    const auto size = host.windowSize ? host.windowSize() : juce::Point<int>();
    auto reply = payload::object();
    reply->setProperty ("w", size.x);
    reply->setProperty ("h", size.y);
    emit ("resized", reply.get());
}
} // namespace ostrel
