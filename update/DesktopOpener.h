#pragma once

#include <juce_core/juce_core.h>

namespace tarnwick
{
// Hands a file or an address to the desktop's opener (xdg-open: the software installer for a package,
// the default browser for a web page). The target is passed as one argument, never through a shell.
// True when the opener finished without error, or is still busy after waitMs (it is showing the target).
bool openWithDesktop (const juce::String& target, int waitMs = 10000, const juce::String& opener = "xdg-open");
} // namespace tarnwick
