#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace ostrel
{
// Elements in a stored state nest two levels deep; much deeper text is refused before parsing, as
// the recursive parser would exhaust the stack.
inline constexpr int maxStateXmlDepth = 32;

// Reads the host's state block (JUCE's XML-in-a-memory-block layout: magic, length, text, zero).
// Returns nothing for a block that is too short, has another magic, a length that is not positive,
// text nested too deeply (see above) or text that does not parse as XML.
std::unique_ptr<juce::XmlElement> readStateContainer (const void* data, int sizeInBytes);

// True when the elements of the text nest no deeper than `limit` (comments, CDATA, declarations
// and quoted attribute values are skipped).
bool xmlNestingWithin (const juce::String&, int limit) noexcept;
} // namespace ostrel
