#pragma once

#include "update/Updater.h"

namespace tarnwick
{
// The default Updater::fetchText: a GET with "Cache-Control: no-cache" and the User-Agent header, a
// 6 s connection time-out and the core's feed read budget; the body's first 1,048,576 characters, or
// "" on any failure (no network, a status other than 0 or 200, a time-out, a core that is gone).
std::function<juce::String (const juce::URL&)> makeFeedFetcher (std::weak_ptr<Updater::Core> core, PluginInfo info);
} // namespace tarnwick
