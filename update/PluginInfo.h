#pragma once

#include <juce_core/juce_core.h>

namespace tarnwick
{
// The product's identity as the update module sees it.
struct PluginInfo
{
    juce::String id;      // key in the update feed and the state file, product page path, User-Agent
    juce::String name;    // product name in messages and in the installer file name
    juce::String version; // installed version, major.minor.patch
};
} // namespace tarnwick
