/*
 * Decides which files may serve as samples, turns stored paths and bare names into files, and
 * copies a sample into a folder without replacing a different file found there. The copy reuses an
 * identical file when it meets one, and the flag in its result tells whether a new file was
 * written.
 */
#include "plugin/SampleFiles.h"

#include "plugin/FileNames.h"

#include <sys/stat.h>

namespace ostrel
{
namespace
{
constexpr int maxNumberedCopy = 999;

bool isRegularFile (const juce::File& file)
{
    // stat follows symbolic links, so a link to a regular file passes while folders, pipes and
    // devices fail.
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

bool isIdenticalFile (const juce::File& candidate, const juce::File& file)
{
    return candidate.existsAsFile() && candidate.hasIdenticalContentTo (file);
}

bool copyThroughTemporary (const juce::File& file, const juce::File& dest)
{
    juce::TemporaryFile temporary (dest, files::temporaryBeside (dest));
    // The target is checked again after the copy, in case the name was taken meanwhile.
    return file.copyFileTo (temporary.getFile()) && ! dest.exists() && temporary.overwriteTargetFileWithTemporary();
}
} // namespace

bool isUsableSampleFile (const juce::File& file)
{
    static const juce::StringArray audioExtensions { ".wav", ".wave", ".aif", ".aiff", ".aifc",
                                                     ".flac", ".ogg", ".mp3", ".m4a" };
    return audioExtensions.contains (file.getFileExtension(), true) && isRegularFile (file)
           && file.getSize() <= maxSampleFileBytes;
}

std::optional<juce::File> storedSamplePath (const juce::String& path)
{
    // Only absolute paths are accepted; juce::File expects one.
    if (! path.startsWithChar ('/'))
        return std::nullopt;
    return juce::File (path);
}

std::optional<juce::File> sampleInFolder (const juce::File& folder, const juce::String& fileName)
{
    // Separators and dot names are refused so the result cannot leave `folder`.
    if (fileName.isEmpty() || fileName == "." || fileName == ".." || fileName.containsAnyOf ("/\\"))
        return std::nullopt;
    return files::entryOf (folder, fileName);
}

std::optional<SampleCopy> copySampleIntoFolder (const juce::File& file, const juce::File& folder)
{
    const auto wanted = files::entryOf (folder, file.getFileName());
    auto dest = wanted;
    if (isIdenticalFile (dest, file))
        return SampleCopy { dest, false };

    // Ends at the first free name or identical file. If the wanted name and number 2 hold other
    // content and number 3 is free, the copy becomes number 3.
    for (int k = 2; dest.exists(); ++k)
    {
        if (k > maxNumberedCopy)
            return std::nullopt; // every name is taken by another file: never overwrite one
        const auto numbered = files::numberedSibling (wanted, k);
        if (! numbered.has_value())
            return std::nullopt;
        dest = *numbered;
        if (isIdenticalFile (dest, file))
            return SampleCopy { dest, false };
    }

    if (! copyThroughTemporary (file, dest))
        return std::nullopt;
    return SampleCopy { dest, true };
}
} // namespace ostrel
