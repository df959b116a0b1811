// "ui" and "resize": window settings the host project keeps, and size requests.
#include "ui/PageChannel.h"

#include "plugin/PluginProcessor.h"
#include "ui/PayloadValues.h"
#include "ui/WindowSize.h"

namespace ostrel
{
namespace
{
// Only the page's own skins and layouts are stored; anything else would come back in every "hello".
const juce::StringArray kSkins { "dark", "light", "blender", "eq" };
const juce::StringArray kLayouts { "clean", "classic" };
constexpr int kMaxMetaChars = 20000;

void storeIfKnown (juce::ValueTree& state, const juce::Identifier& property, const juce::var& value,
                   const juce::StringArray& known)
{
    if (value.isString() && known.contains (value.toString()))
        state.setProperty (property, value, nullptr);
}
} // namespace

void PageChannel::onUi (const juce::var& payload)
{
    auto& state = proc.valueTreeState.state;
    if (payload.hasProperty ("skin"))
        storeIfKnown (state, "skin", payload["skin"], kSkins);
    if (payload.hasProperty ("layout"))
        storeIfKnown (state, "layout", payload["layout"], kLayouts);
    if (payload.hasProperty ("meta"))
        state.setProperty ("uiMeta", payload::toTextCut (payload["meta"], kMaxMetaChars), nullptr);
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
