#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Naming files inside a folder from names that come from users and other programs.
namespace ostrel::files
{
// Longest file name, in bytes of UTF-8, that the file systems we write to accept.
inline constexpr int maxNameBytes = 255;

bool fitsFileName (const juce::String& fileName);

// The entry fileName directly inside folder. Unlike juce::File::getChildFile, a name that starts
// with "~" stays a plain name (getChildFile reads it as a home folder).
juce::File entryOf (const juce::File& folder, const juce::String& fileName);

// stem followed by tail (an extension, or " (k)" and an extension), the stem shortened on a
// character boundary so the whole name fits. None when not even one character of the stem fits.
std::optional<juce::String> nameWithin (const juce::String& stem, const juce::String& tail);

// "name (k).ext" beside file (k from 2), its name shortened to fit as nameWithin does.
std::optional<juce::File> numberedSibling (const juce::File& file, int k);

// A hidden file beside target with a short name of its own, to write target through: unlike
// juce::TemporaryFile's default name it does not grow with target's name.
juce::File temporaryBeside (const juce::File& target);
} // namespace ostrel::files
