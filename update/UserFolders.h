#pragma once

#include <juce_core/juce_core.h>

namespace tarnwick
{
// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
juce::File userConfigFolder();

// The user's download folder: XDG_DOWNLOAD_DIR of the user-dirs.dirs file when it names an existing
// folder, else ~/Downloads.
juce::File userDownloadsFolder();

// The folder a user-dirs.dirs text names for a key (e.g. XDG_DOWNLOAD_DIR="$HOME/Downloads"), with $HOME
// replaced by home; "" when the key is missing or the value is not an absolute path.
juce::String userDirsValue (const juce::String& userDirsText, const juce::String& key, const juce::File& home);
} // namespace tarnwick
