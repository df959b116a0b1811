#pragma once

#include <juce_core/juce_core.h>

namespace ostrel
{
// JSON inside a stored state nests a few levels at most; deeper text is refused before parsing so
// that a crafted project cannot exhaust the stack of the recursive parser.
inline constexpr int maxStateJsonDepth = 32;

// Parses JSON text from a stored state; malformed or too deeply nested text gives a void var.
juce::var parseStateJson (const juce::String&);

// One-line JSON text, as the state properties keep it.
juce::String oneLineJson (const juce::var&);
} // namespace ostrel
