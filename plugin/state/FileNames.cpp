/*
 * Builds names and paths by joining strings, with lengths measured in UTF-8 bytes rather than
 * characters. Numbered names take their length limit from nameWithin and their path from entryOf.
 */
#include "plugin/state/FileNames.h"

namespace ostrel::files
{
bool fitsFileName (const juce::String& fileName)
{
    return static_cast<int> (fileName.getNumBytesAsUTF8()) <= maxNameBytes;
}

juce::File entryOf (const juce::File& folder, const juce::String& fileName)
{
    return juce::File (juce::File::addTrailingSeparator (folder.getFullPathName()) + fileName);
}

std::optional<juce::String> nameWithin (const juce::String& stem, const juce::String& tail)
{
    auto kept = stem;
    // With a 5-byte tail, a stem of 200 two-byte characters shrinks to 125, as 250 + 5 = 255.
    while (kept.isNotEmpty() && ! fitsFileName (kept + tail))
        kept = kept.dropLastCharacters (1);
    if (kept.isEmpty())
        return std::nullopt;
    return kept + tail;
}

std::optional<juce::File> numberedSibling (const juce::File& file, int k)
{
    // Number and extension travel in the tail, so shortening never cuts them off.
    const auto tail = " (" + juce::String (k) + ")" + file.getFileExtension();
    const auto name = nameWithin (file.getFileNameWithoutExtension(), tail);
    if (! name.has_value())
        return std::nullopt;
    return entryOf (file.getParentDirectory(), *name);
}

juce::File temporaryBeside (const juce::File& target)
{
    return entryOf (target.getParentDirectory(), "." + juce::Uuid().toString() + ".tmp");
}
} // namespace ostrel::files
