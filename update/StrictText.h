#pragma once

// Checks that outside bytes (files, the network, a host's project) pass before they become text or
// JSON. JUCE's own UTF-8 decoding trusts its input: malformed sequences can read and write past the
// end of a string, so nothing outside reaches juce::String without the strict check below.
#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>

namespace tarnwick
{
// True when the bytes are well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing above U+10FFFF and no NUL (a juce::String would end there).
bool isStrictUtf8 (const void* data, size_t size) noexcept;

// The text of the bytes, or nothing when they are not strict UTF-8.
std::optional<juce::String> textFromUtf8 (const void* data, size_t size);
std::optional<juce::String> textFromUtf8 (const juce::MemoryBlock& bytes);

// The text of a file of at most maxBytes, or nothing when it is missing, larger or not strict UTF-8.
std::optional<juce::String> readTextFile (const juce::File& file, juce::int64 maxBytes);

// True when no array or object in the JSON text nests deeper than maxDepth. JUCE's JSON parser
// recurses once per level, so text is checked with this before it is parsed.
bool jsonNestingWithin (const juce::String& text, int maxDepth) noexcept;

// The parsed JSON, or a void var when the text nests deeper than maxDepth or does not parse.
juce::var parseJsonWithin (const juce::String& text, int maxDepth);
} // namespace tarnwick
