/*
 * Turns names into files directly inside a folder, and writes files so that a failed write leaves
 * the old content in place. The naming functions build on each other: childFor cleans through
 * legalName, and fittedChildFor shortens a long name before handing it to childFor. writeReplacing
 * takes over an existing target, while placeWithoutReplacing only picks a location and leaves the
 * writing to its caller.
 */
#include "ui/SafeFiles.h"

#include "plugin/state/FileNames.h"

namespace ostrel::files
{
std::optional<juce::String> legalName (const juce::String& name)
{
    const auto legal = juce::File::createLegalFileName (name);
    // Tested after the cleaning, because removing characters can bring a dot to the front:
    // "/.kick" becomes ".kick" and is refused.
    if (legal.isEmpty() || legal == "." || legal == ".." || legal.startsWithChar ('.'))
        return std::nullopt;
    return legal;
}

std::optional<juce::File> childFor (const juce::File& folder, const juce::String& name, const juce::String& extension)
{
    const auto legal = legalName (name);
    if (! legal.has_value() || folder.getFullPathName().isEmpty())
        return std::nullopt;

    const auto file = entryOf (folder, *legal + extension);
    // A file that does not exist yet passes, so callers that want to read have to check for
    // existence themselves.
    if (file.getParentDirectory() != folder || file.isDirectory())
        return std::nullopt;
    return file;
}

std::optional<juce::File> fittedChildFor (const juce::File& folder, const juce::String& name)
{
    const auto legal = legalName (name);
    // An unusable name takes this way out too, and childFor then refuses it.
    if (! legal.has_value() || fitsFileName (*legal))
        return childFor (folder, name);
    // Serves only to split the name into stem and extension; nothing on disk is touched through
    // it.
    const auto whole = entryOf (folder, *legal);
    const auto fitted = nameWithin (whole.getFileNameWithoutExtension(), whole.getFileExtension());
    return fitted.has_value() ? childFor (folder, *fitted) : std::nullopt;
}

bool writeReplacing (const juce::File& target, const std::function<bool (juce::FileOutputStream&)>& write)
{
    // The destructor deletes the temporary file if it is still there, so the early returns below
    // need no clean-up.
    juce::TemporaryFile temporary (target, temporaryBeside (target));
    {
        // The inner block closes the stream before the file is moved over the target.
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk() || ! write (out))
            return false;
        // The stream buffers its output, so an error such as a full disk may show only once the
        // last bytes are flushed.
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}

bool writeReplacing (const juce::File& target, const juce::MemoryBlock& data)
{
    return writeReplacing (target, [&data] (juce::FileOutputStream& out) { return out.write (data.getData(), data.getSize()); });
}

namespace
{
bool holds (const juce::File& file, const juce::MemoryBlock& data)
{
    // Comparing sizes first avoids reading files that cannot match. A file that cannot be read
    // counts as different, so the search moves on to the next number.
    if (! file.existsAsFile() || file.getSize() != static_cast<juce::int64> (data.getSize()))
        return false;
    juce::MemoryBlock content;
    return file.loadFileAsData (content) && content == data;
}
} // namespace

std::optional<Placement> placeWithoutReplacing (const juce::File& wanted, const juce::MemoryBlock& data)
{
    // If "Kick.wav" holds other data and "Kick (2).wav" holds exactly this data, the result is
    // "Kick (2).wav" with holdsData true. A directory with a candidate's name is passed over as
    // well.
    for (int k = 1; k <= 999; ++k)
    {
        const auto numbered = k == 1 ? std::optional<juce::File> (wanted) : numberedSibling (wanted, k);
        if (! numbered.has_value())
            return std::nullopt;
        const auto& candidate = *numbered;
        // The place is free but not reserved: until the caller writes the file, another call can
        // return the same one.
        if (! candidate.exists())
            return Placement { candidate, false };
        if (holds (candidate, data))
            return Placement { candidate, true };
    }
    return std::nullopt;
}
} // namespace ostrel::files
