#include "update/WebUpdateBridge.h"

namespace tarnwick
{
WebUpdateBridge::WebUpdateBridge (PluginInfo product, Emit emitFunction)
    : info (std::move (product)), emit (std::move (emitFunction))
{
}

juce::WebBrowserComponent::Options WebUpdateBridge::addTo (const juce::WebBrowserComponent::Options& options)
{
    return options.withEventListener ("tkw", [this] (const juce::var& message) { handle (message); });
}

void WebUpdateBridge::handle (const juce::var&) {}
} // namespace tarnwick
