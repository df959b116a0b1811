#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <optional>

namespace ostrel
{
// The web view's resource provider: the page for the root and "index.html", the update module for
// any path ending "tarnwick-update.js", nothing else. Each answer carries its own copy of the bytes.
std::optional<juce::WebBrowserComponent::Resource> pageResource (const juce::String& request);
} // namespace ostrel
