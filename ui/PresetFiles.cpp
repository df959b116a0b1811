/*
 * Keeps each preset as one JSON file in a folder, and saves, loads and removes presets by name.
 * These three all get their path from fileFor, so a name is cleaned by the same rules whichever
 * way it is used. The folder is the only state; each call looks at the disk again, so files added
 * or deleted by other programs are noticed.
 */
#include "ui/PresetFiles.h"

#include "plugin/state/FileNames.h"
#include "ui/SafeFiles.h"
#include "update/StrictText.h"

#include <algorithm>

namespace ostrel
{
PresetFiles::PresetFiles (juce::File presetsFolder) : folder (std::move (presetsFolder)) {}

std::optional<juce::File> PresetFiles::fileFor (const juce::String& name) const
{
    return files::childFor (folder, name, extension);
}

juce::StringArray PresetFiles::names() const
{
    auto found = folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false,
                                        juce::String ("*") + extension);
    // The files share one folder, so ordering by full path orders them by file name. Names that
    // differ only in case compare equal, and their order is then unspecified.
    std::sort (found.begin(), found.end(), [] (const juce::File& a, const juce::File& b)
               { return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0; });

    juce::StringArray list;
    // Only the last extension is cut off: "Bass v1.2.ostrel" is listed as "Bass v1.2".
    for (const auto& file : found)
        list.add (file.getFileNameWithoutExtension());
    return list;
}

PresetFiles::Saved PresetFiles::save (const juce::String& name, const juce::var& data) const
{
    using Outcome = Saved::Outcome;
    const auto trimmed = name.trim();
    // fileFor would refuse an unusable name as well, but the name is checked here first so the
    // caller can tell a bad name from a failed write.
    const auto legal = files::legalName (trimmed);
    if (! legal.has_value())
        return { Outcome::unusableName, {} };
    if (! files::fitsFileName (*legal + extension))
        return { Outcome::nameTooLong, {} };
    const auto file = fileFor (trimmed);
    // The folder is not created here; the caller has to make sure it exists before saving.
    if (! file.has_value() || ! folder.isDirectory())
        return { Outcome::failed, {} };

    const auto text = juce::JSON::toString (data, false, 15);
    // Counts bytes, not characters, since a letter such as é takes two in UTF-8. load applies the
    // same limit of 1048576 bytes.
    if (static_cast<juce::int64> (text.getNumBytesAsUTF8()) > maxBytes)
        return { Outcome::failed, {} };

    const auto written = files::writeReplacing (*file, [&text] (juce::FileOutputStream& out)
                                                { return out.writeText (text, false, false, "\r\n"); });
    if (! written)
        return { Outcome::failed, {} };
    // Gives back the name as names() will list it, which can differ from the one asked for: "A/B"
    // is stored as "AB", because the cleaning removes slashes.
    return { Outcome::written, file->getFileNameWithoutExtension() };
}

std::optional<PresetFiles::Preset> PresetFiles::load (const juce::String& name) const
{
    const auto file = fileFor (name);
    if (! file.has_value() || ! file->existsAsFile())
        return std::nullopt;

    // A file that is too large, not strict UTF-8 or nested too deeply reads as no data.
    const auto text = tarnwick::readTextFile (*file, maxBytes);
    const auto data = text.has_value() ? tarnwick::parseJsonWithin (*text, maxJsonDepth) : juce::var();
    return Preset{file->getFileNameWithoutExtension(), data};
}

void PresetFiles::remove (const juce::String& name) const
{
    if (const auto file = fileFor (name); file.has_value() && file->existsAsFile())
        file->deleteFile();
}
} // namespace ostrel
