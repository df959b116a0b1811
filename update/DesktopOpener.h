#pragma once

#include <juce_core/juce_core.h>

namespace tarnwick
{
// Hands a file or an address to the desktop's opener (xdg-open: the software installer for a package,
// the default browser for a web page). The target is passed as one argument, never through a shell.
// Never waits for the browser or the installer: false when the opener fails within waitMs, true when it
// finished without error or is still busy then (it is showing the target; it is left running, reaped
// when it ends and killed by its pid after a long lifetime or when the update threads close).
bool openWithDesktop (const juce::String& target, int waitMs = 2000, const juce::String& opener = "xdg-open");
} // namespace tarnwick
