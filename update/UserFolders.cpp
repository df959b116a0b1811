/*
 * Locates the user's configuration and download folders, falling back to defaults when the XDG
 * settings are missing or unusable. The download lookup reads its file from userConfigFolder(), so
 * XDG_CONFIG_HOME affects both results.
 */
#include "update/UserFolders.h"

namespace tarnwick
{
namespace
{
juce::File home() { return juce::File::getSpecialLocation (juce::File::userHomeDirectory); }
} // namespace

juce::File userConfigFolder()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    // An unset variable reads as "", which is not an absolute path, so it takes the default just
    // as a relative path does.
    if (juce::File::isAbsolutePath (fromEnvironment))
        return juce::File (fromEnvironment);
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

juce::String userDirsValue (const juce::String& userDirsText, const juce::String& key, const juce::File& homeFolder)
{
    for (const auto& line : juce::StringArray::fromLines (userDirsText))
    {
        const auto l = line.trim();
        // Including "=" keeps longer keys with the same beginning from matching, and commented
        // lines fail as well. The first matching line decides, even if its value is unusable.
        if (! l.startsWith (key + "="))
            continue;

        auto value = l.fromFirstOccurrenceOf ("=", false, false).trim().unquoted();
        // With home /home/user, "$HOME/Music" becomes /home/user plus "/Music", the text after the
        // 5 characters of "$HOME". "$HOMEX/a" is not expanded and ends up as "".
        if (value == "$HOME" || value.startsWith ("$HOME/"))
            value = homeFolder.getFullPathName() + value.substring (5);
        return value.startsWithChar ('/') ? value : juce::String();
    }
    return {};
}

juce::File userDownloadsFolder()
{
    const auto text = userConfigFolder().getChildFile ("user-dirs.dirs").loadFileAsString();
    if (const auto path = userDirsValue (text, "XDG_DOWNLOAD_DIR", home()); path.isNotEmpty())
        if (const juce::File folder (path); folder.isDirectory())
            return folder;
    // Returned without checking that it exists, so a caller may have to create it.
    return home().getChildFile ("Downloads");
}
} // namespace tarnwick
