#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

// Files named by the page and written for it.
namespace ostrel::files
{
// A page-given name made legal as a file name (JUCE's cleaning). None when the result is empty, "."
// or "..", or starts with a dot (hidden files, and so every temporary file).
std::optional<juce::String> legalName (const juce::String& name);

// The file for a page-given name directly inside folder: its legal name followed by extension. None
// when the name is not usable, when the result is not a direct child of folder, or is a directory.
std::optional<juce::File> childFor (const juce::File& folder, const juce::String& name,
                                    const juce::String& extension = {});

// childFor a name that is kept whole where it can be: when its legal name is too long for a file
// name it is shortened, keeping its extension.
std::optional<juce::File> fittedChildFor (const juce::File& folder, const juce::String& name);

// Writes target through a temporary file beside it (hidden, with a short name of its own): the
// temporary file must open, take every byte and flush without error before it is moved into place.
// False, with target untouched, otherwise.
bool writeReplacing (const juce::File& target, const std::function<bool (juce::FileOutputStream&)>& write);
bool writeReplacing (const juce::File& target, const juce::MemoryBlock& data);

// Where data may be stored as wanted without replacing a different file: wanted itself, else the
// first of "name (2).ext" .. "name (999).ext" that is free or already holds exactly data.
struct Placement
{
    juce::File file;
    bool holdsData = false; // the file already exists with this content
};
std::optional<Placement> placeWithoutReplacing (const juce::File& wanted, const juce::MemoryBlock& data);
} // namespace ostrel::files
