#pragma once

#include <juce_core/juce_core.h>

namespace ostrel
{
// Opens a folder in the desktop's file browser ("xdg-open <folder>"). The path is passed as one
// argument, never through a shell. False when the folder does not exist or no process could start.
bool showInFileBrowser (const juce::File& folder);
} // namespace ostrel
