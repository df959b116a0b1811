#pragma once

#include "update/Updater.h"

namespace tarnwick
{
using FetchFunction = std::function<FeedReply (const juce::URL&)>;

// Starts an online check on the update pool unless the core is dead or installing. A check that is
// not quiet owes the user an answer; when a check already runs, that one answers for it.
void startCheck (const std::shared_ptr<Updater::Core>& core, Updater* updater, const FetchFunction& fetch,
                 const PluginInfo& info, bool quiet);

// On the state queue: shows the cached answer (if usable) and starts a quiet online check unless the site
// was asked within intervalMs: for that answer, or for a feed remembered as not understood. A time in the
// future counts as old.
void queueCachedCheck (const std::shared_ptr<Updater::Core>& core, Updater* updater, const FetchFunction& fetch,
                       const PluginInfo& info, juce::int64 intervalMs);

// The event for a check's answer: "info" (with "auto" = not manual; "skipped" false for a manual
// check), the "check" error for a manual check without a usable answer, or void.
juce::var checkEvent (const UpdateInfo& answer, bool manual, const PluginInfo& info);
} // namespace tarnwick
