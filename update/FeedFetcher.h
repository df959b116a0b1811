#pragma once

#include "update/FeedReply.h"
#include "update/Updater.h"

namespace tarnwick
{
// The default Updater::fetchText: a GET with "Cache-Control: no-cache" and the User-Agent header, a
// 6 s connection time-out and the core's feed read budget. The body becomes text only when it is strict
// UTF-8 of at most 4 MiB (its first 1,048,576 characters are kept); any failure (no network, a status
// other than 0 or 200, a time-out, a core that is gone) is no answer, a redirect off the site is its own.
std::function<FeedReply (const juce::URL&)> makeFeedFetcher (std::weak_ptr<Updater::Core> core, PluginInfo info);
} // namespace tarnwick
