/*
 * Checks a binary state block and turns its text into an XML tree. The header is tested first,
 * then the text is cut to the bytes present, scanned for nesting depth without recursion, and only
 * then parsed. The scanner's helpers share one cursor that they move forward by reference.
 */
#include "plugin/StateContainer.h"

#include <cstring>
#include <optional>

namespace ostrel
{
namespace
{
constexpr juce::uint32 containerMagic = 0x21324356;
constexpr int headerBytes = 8;

using Cursor = juce::String::CharPointerType;

bool startsWith (Cursor p, const char* prefix) noexcept
{
    // Needs no end check: the text's closing zero differs from every prefix character, so the loop
    // stops there.
    for (; *prefix != 0; ++prefix, ++p)
        if (*p != static_cast<juce::juce_wchar> (*prefix))
            return false;
    return true;
}

// Moves past the next occurrence of `terminator`; false when there is none.
bool skipPast (Cursor& p, const char* terminator) noexcept
{
    for (; ! p.isEmpty(); ++p)
        if (startsWith (p, terminator))
        {
            p += (int) std::strlen (terminator);
            return true;
        }
    return false;
}

// Moves past the '>' closing a tag, skipping quoted attribute values; returns whether the tag
// closed itself ("/>"), or nothing when the text ends first.
std::optional<bool> skipTag (Cursor& p) noexcept
{
    juce::juce_wchar quote = 0, previous = 0;
    for (; ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '>')
        {
            ++p;
            // previous is the character just before '>', so <a/> closes itself, but <a b='/'> does
            // not, as its last character is the quote.
            return previous == '/';
        }
        previous = c;
    }
    return std::nullopt;
}
} // namespace

bool xmlNestingWithin (const juce::String& text, int limit) noexcept
{
    int depth = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        // Comments and CDATA must be tested before the general "<!" case, which would stop at the
        // first '>' inside them and count the rest as tags.
        if (startsWith (p, "<!--"))
        {
            if (! skipPast (p, "-->"))
                return true; // unterminated: the parser refuses it
        }
        else if (startsWith (p, "<![CDATA["))
        {
            if (! skipPast (p, "]]>"))
                return true;
        }
        else if (startsWith (p, "<!") || startsWith (p, "<?"))
        {
            if (! skipPast (p, ">")) // declarations and processing instructions open no element
                return true;
        }
        else if (startsWith (p, "</"))
        {
            --depth;
            if (! skipTag (p).has_value())
                return true;
        }
        else
        {
            // Steps over '<' so that skipTag starts at the element's name.
            ++p;
            const auto selfClosing = skipTag (p);
            // A tag cut off by the end of the text still counts as one level: with a limit of 32
            // it passes at depth 31 and fails at 32.
            if (! selfClosing.has_value())
                return depth < limit;
            // A self-closing tag leaves the depth alone, since nothing can nest inside it.
            if (! *selfClosing && ++depth > limit)
                return false;
        }
    }
    return true;
}

std::unique_ptr<juce::XmlElement> readStateContainer (const void* data, int sizeInBytes)
{
    // The size test comes before the magic is read, so both header fields and at least one byte of
    // text are there.
    if (data == nullptr || sizeInBytes <= headerBytes
        || juce::ByteOrder::littleEndianInt (data) != containerMagic)
        return nullptr;

    // A stored length above the int range turns negative in the cast and is refused below.
    const auto storedLength = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    if (storedLength <= 0)
        return nullptr;

    // The stored length may exceed the block: with 100 bytes and a length of 500, 92 bytes are
    // read.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (data) + headerBytes,
                                              juce::jmin (sizeInBytes - headerBytes, storedLength));
    if (! xmlNestingWithin (text, maxStateXmlDepth))
        return nullptr;

    return juce::parseXML (text);
}
} // namespace ostrel
