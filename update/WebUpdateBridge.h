#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include "update/PluginInfo.h"
#include "update/Updater.h"

#include <functional>

namespace tarnwick
{
// Joins one updater to the page: each "tkw" message {type} from the page runs an updater operation,
// and every update event goes back to the page as "tkwUpdate" through the editor's emit function.
// Everything runs on the message thread. Destroying the bridge destroys its updater first.
class WebUpdateBridge
{
public:
    using Emit = std::function<void (const juce::Identifier&, const juce::var&)>;

    WebUpdateBridge (PluginInfo, Emit);

    // The options with the bridge's "tkw" listener added.
    juce::WebBrowserComponent::Options addTo (const juce::WebBrowserComponent::Options&);

    // What the "tkw" listener runs for one page message; anything but a known "type" is ignored.
    void handle (const juce::var& message);

    // The updater behind the bridge, for its test seams (fetch, openers, download folder).
    Updater& updates() noexcept { return updater; }

private:
    void install();
    void cancel();
    void installOnceTheCheckEnds();
    void send (const juce::var& event) const;

    PluginInfo info;
    Emit emit;
    Updater updater;

    // The updater drops an install asked for while an online check runs, and the page would wait for
    // its download for ever: the bridge holds such a request until the check has ended.
    bool installHeld = false;
    juce::TimedCallback heldInstallPoll { [this] { installOnceTheCheckEnds(); } };

    JUCE_DECLARE_NON_COPYABLE (WebUpdateBridge)
    JUCE_DECLARE_NON_MOVEABLE (WebUpdateBridge)
};
} // namespace tarnwick
