#pragma once

#include "update/PluginInfo.h"
#include "update/UpdateInfo.h"

namespace tarnwick
{
// Reads this product's entry of an update feed document (or of its cached copy). Any text is accepted;
// a document without a usable entry gives ok false with only current and page set.
UpdateInfo parseUpdates (const juce::String& text, const PluginInfo& info);

// The same against a given running system version ("" skips the minimum-system check).
UpdateInfo parseUpdates (const juce::String& text, const PluginInfo& info, const juce::String& runningOSVersion);

// The document's entry for the product id as it stands; void when there is none.
juce::var feedEntry (const juce::String& text, const juce::String& id);
} // namespace tarnwick
