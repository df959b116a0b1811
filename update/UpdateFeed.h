#pragma once

#include "update/PluginInfo.h"
#include "update/UpdateInfo.h"

namespace tarnwick
{
// The running system as the minimum-system rule sees it: os-release's ID and VERSION_ID ("debian", "12").
struct RunningSystem
{
    juce::String id, version;
};

// JSON nesting a feed (or its cached copy) may have: the document, a product's entry, its package.
constexpr int maxFeedNesting = 8;

// Reads this product's entry of an update feed document (or of its cached copy). Any text is accepted;
// a document without a usable entry, or nested deeper than maxFeedNesting, gives ok false with only
// current and page set.
UpdateInfo parseUpdates (const juce::String& text, const PluginInfo& info);

// The same against a given running system. A version is only comparable within one distribution, so
// the entry's minimum version holds back the update only when its "minOSId" names the running ID.
UpdateInfo parseUpdates (const juce::String& text, const PluginInfo& info, const RunningSystem& running);

// The document's entry for the product id as it stands; void when there is none.
juce::var feedEntry (const juce::String& text, const juce::String& id);
} // namespace tarnwick
