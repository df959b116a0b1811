#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace ostrel
{
// The user preset files in one folder: "<name>.ostrel", the page's snapshot as JSON text (JUCE's
// multi-line layout, UTF-8 without byte-order mark, CRLF line ends).
class PresetFiles
{
public:
    static constexpr const char* extension = ".ostrel";
    // Largest preset text written or read; a page snapshot is a few kilobytes.
    static constexpr juce::int64 maxBytes = 1 << 20;
    // A snapshot nests a few levels; deeper text would exhaust the stack of the recursive parser.
    static constexpr int maxJsonDepth = 32;

    explicit PresetFiles (juce::File folder);

    // Preset names, sorted by path ignoring case; hidden files (temporary files among them) are not presets.
    juce::StringArray names() const;

    struct Saved
    {
        enum class Outcome
        {
            written,
            unusableName, // nothing of the name makes a file name (refused before writing)
            nameTooLong,  // its file name would pass the file system's limit (refused before writing)
            failed        // the folder, the size or the write failed; an older file stays as it was
        };
        Outcome outcome;
        juce::String name; // written: the preset's name as stored, the legal form of the name given
    };
    // Writes data under the trimmed name, replacing a preset of that name.
    Saved save (const juce::String& name, const juce::var& data) const;

    struct Preset
    {
        juce::String name;
        juce::var data; // void when the file is too big, not strict UTF-8, nested too deeply or not JSON
    };
    // The preset of that name when its file exists.
    std::optional<Preset> load (const juce::String& name) const;

    void remove (const juce::String& name) const;

private:
    std::optional<juce::File> fileFor (const juce::String& name) const;

    juce::File folder;
};
} // namespace ostrel
