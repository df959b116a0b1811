#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include "update/PluginInfo.h"

#include <functional>

namespace tarnwick
{
// Joins the update module to the page: the page's "tkw" events come in, "tkwUpdate" events go out
// through the editor's emit function. It is not joined to the updater yet: every request is
// accepted and none is answered.
class WebUpdateBridge
{
public:
    using Emit = std::function<void (const juce::Identifier&, const juce::var&)>;

    WebUpdateBridge (PluginInfo, Emit);

    // The options with the bridge's "tkw" listener added.
    juce::WebBrowserComponent::Options addTo (const juce::WebBrowserComponent::Options&);

    // What the "tkw" listener runs for one page message.
    void handle (const juce::var& message);

    const PluginInfo& product() const noexcept { return info; }

private:
    PluginInfo info;
    Emit emit;

    JUCE_DECLARE_NON_COPYABLE (WebUpdateBridge)
};
} // namespace tarnwick
