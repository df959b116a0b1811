#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace ostrel
{
// What the XML text of a state may hold before it is parsed. A stored state is one root element
// with 208 PARAM children of two attributes and a few dozen root attributes, two levels deep; the
// parser's memory and time grow with each element and attribute, and it recurses per level.
struct XmlLimits
{
    int depth;
    int elements;
    int attributes;
};
inline constexpr XmlLimits stateXmlLimits { 32, 1024, 2048 };

// The largest block the plug-in writes is four lanes at their embed cap (maxEmbeddedSampleChars)
// with every other property at its own bound (StateProperties.h): 29 MB measured (StateBounds
// test), about 31 MB at most. Larger blocks are refused before anything reads them.
inline constexpr int maxStateBytes = 32 * 1024 * 1024;

// Reads the host's state block (JUCE's XML-in-a-memory-block layout: magic, length, text, zero).
// The text ends at its first zero byte. Returns nothing for a block that is too short or larger
// than maxStateBytes, has another magic, a length that is not positive, text that is not strict
// UTF-8, goes beyond stateXmlLimits, declares a document type, or does not parse as XML.
std::unique_ptr<juce::XmlElement> readStateContainer (const void* data, int sizeInBytes);

// True when the text's elements nest no deeper than limits.depth and it opens no more elements and
// attributes than the limits allow (comments, CDATA and quoted attribute values are skipped). A
// document type declaration fails it: its entity definitions can expand without end.
bool xmlShapeWithin (const juce::String&, XmlLimits limits) noexcept;
} // namespace ostrel
