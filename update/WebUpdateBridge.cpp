/*
 * Routes page messages to the updater and passes its events back through the emit function. An
 * install request that arrives during a check is held, and a timer polls until the check is over
 * before passing it on. Cancelling in that gap drops the held request.
 */
#include "update/WebUpdateBridge.h"

#include "update/UpdateEvents.h"

namespace tarnwick
{
namespace
{
constexpr int heldInstallPollMs = 100;

bool isCheckingOnly (Updater::Core& core)
{
    // One lock covers both reads, so the two flags describe the same moment.
    const juce::ScopedLock sl (core.lock);
    return core.checking && ! core.installing;
}
} // namespace

WebUpdateBridge::WebUpdateBridge (PluginInfo product, Emit emitFunction)
    : info (std::move (product)), emit (std::move (emitFunction)), updater (info)
{
    updater.listener = [this] (const juce::var& event) { send (event); };
}

juce::WebBrowserComponent::Options WebUpdateBridge::addTo (const juce::WebBrowserComponent::Options& options)
{
    // The listener captures this, so the bridge must outlive any browser built from the returned
    // options.
    return options.withEventListener ("tkw", [this] (const juce::var& message) { handle (message); });
}

void WebUpdateBridge::handle (const juce::var& message)
{
    const auto type = message["type"].toString();

    if (type == "open")
        updater.openPage();
    else if (type == "check")
        updater.check();
    else if (type == "auto")
        updater.checkIfDue();
    else if (type == "install")
        install();
    else if (type == "cancel")
        cancel();
    else if (type == "skip")
        updater.skip();
}

void WebUpdateBridge::install()
{
    if (installHeld)
        return;

    if (isCheckingOnly (*updater.core))
    {
        installHeld = true;
        heldInstallPoll.startTimer (heldInstallPollMs);
        return;
    }
    updater.install();
}

void WebUpdateBridge::installOnceTheCheckEnds()
{
    if (isCheckingOnly (*updater.core))
        return;

    // Left running, the timer would call install again 100 ms later.
    heldInstallPoll.stopTimer();
    installHeld = false;
    updater.install();
}

void WebUpdateBridge::cancel()
{
    updater.cancel();

    // The updater never received a held request, so the bridge itself reports its end to the page.
    if (installHeld)
    {
        heldInstallPoll.stopTimer();
        installHeld = false;
        send (errorEvent ("download", "Stopped. Nothing was installed."));
    }
}

void WebUpdateBridge::send (const juce::var& event) const
{
    // Calling an empty std::function would throw.
    if (emit)
        emit ("tkwUpdate", event);
}
} // namespace tarnwick
