/*
 * Derives the names of the package, its lock, its partial file and its signature from a few
 * strings, without touching the disk.
 */
#include "update/InstallFiles.h"

namespace tarnwick
{
juce::String packageFileName (const juce::String& productName, const juce::String& version)
{
    constexpr auto unsafe = "/\\:";
    return productName.removeCharacters (unsafe) + "-" + version.removeCharacters (unsafe) + ".deb";
}

juce::String installLockName (const juce::String& packageName)
{
    return "TarnwickUpdate-"
           + packageName.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-");
}

juce::File partialFileFor (const juce::File& target)
{
    // Staying in the target's folder lets the finished file be renamed into place.
    return target.getSiblingFile (target.getFileName() + "." + juce::Uuid().toString().substring (0, 12) + ".part");
}

juce::File signatureFileFor (const juce::File& package) { return package.getSiblingFile (package.getFileName() + ".sig"); }

juce::URL signatureUrlFor (const juce::String& packageUrl)
{
    // Turns "a.deb?k=1" into "a.deb.sig?k=1"; without a "?" the second part is empty.
    return juce::URL (packageUrl.upToFirstOccurrenceOf ("?", false, false) + ".sig"
                      + packageUrl.fromFirstOccurrenceOf ("?", true, false));
}
} // namespace tarnwick
