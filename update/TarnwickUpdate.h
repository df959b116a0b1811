#pragma once

// The maker's update module: records and version rules, the feed, the per-user state file and the
// updater with its install job.
#include "update/MakerSite.h"
#include "update/PluginInfo.h"
#include "update/UpdateFeed.h"
#include "update/UpdateInfo.h"
#include "update/UpdateState.h"
#include "update/Updater.h"
#include "update/VersionRules.h"
