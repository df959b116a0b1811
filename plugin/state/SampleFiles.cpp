/*
 * Decides which files can serve as lane samples, and turns the path or bare name kept in a stored
 * state into a juce::File, or into nothing when its form is refused. storedSamplePath judges only
 * the text, so the file it returns may not exist until isUsableSampleFile has looked at the disk.
 */
#include "plugin/state/SampleFiles.h"

#include "plugin/state/FileNames.h"

#include <sys/stat.h>

namespace ostrel
{
namespace
{
bool isRegularFile (const juce::File& file)
{
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file passes; a failed call, as for a
    // missing file, gives false.
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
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
    if (! path.startsWithChar ('/'))
        return std::nullopt;
    return juce::File (path);
}

std::optional<juce::File> sampleInFolder (const juce::File& folder, const juce::String& fileName)
{
    if (fileName.isEmpty() || fileName == "." || fileName == ".." || fileName.containsAnyOf ("/\\"))
        return std::nullopt;
    return files::entryOf (folder, fileName);
}

} // namespace ostrel
