#include "plugin/state/StateContainer.h"

#include "update/StrictText.h"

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

// Moves past the '>' closing a tag, skipping quoted attribute values and counting the attributes
// ('=' outside quotes); returns whether the tag closed itself ("/>"), or nothing when the text ends
// first.
std::optional<bool> skipTag (Cursor& p, int& attributes) noexcept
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
        else if (c == '=')
        {
            ++attributes;
        }
        else if (c == '>')
        {
            ++p;
            return previous == '/';
        }
        previous = c;
    }
    return std::nullopt;
}
} // namespace

bool xmlShapeWithin (const juce::String& text, XmlLimits limits) noexcept
{
    int depth = 0, elements = 0, attributes = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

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
        else if (startsWith (p, "<!"))
        {
            return false; // a document type or entity declaration
        }
        else if (startsWith (p, "<?"))
        {
            if (! skipPast (p, ">")) // processing instructions open no element
                return true;
        }
        else if (startsWith (p, "</"))
        {
            --depth;
            if (! skipTag (p, attributes).has_value())
                return true;
        }
        else
        {
            ++p;
            const auto selfClosing = skipTag (p, attributes);
            if (++elements > limits.elements || attributes > limits.attributes)
                return false;
            if (! selfClosing.has_value())
                return depth < limits.depth;
            if (! *selfClosing && ++depth > limits.depth)
                return false;
        }
    }
    return true;
}

std::unique_ptr<juce::XmlElement> readStateContainer (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerBytes || sizeInBytes - headerBytes > maxStateBytes + 1
        || juce::ByteOrder::littleEndianInt (data) != containerMagic)
        return nullptr;

    const auto storedLength = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    if (storedLength <= 0)
        return nullptr;

    // JUCE's own reader ends the text at its first zero byte; a host may have stored the length with
    // the terminating zero included.
    const auto* bytes = static_cast<const char*> (data) + headerBytes;
    auto length = static_cast<size_t> (juce::jmin (sizeInBytes - headerBytes, storedLength));
    if (const auto* zero = static_cast<const char*> (std::memchr (bytes, 0, length)))
        length = static_cast<size_t> (zero - bytes);
    if (length == 0 || length > static_cast<size_t> (maxStateBytes))
        return nullptr;

    // JUCE decodes malformed UTF-8 past the end of its buffers: the text is checked first.
    const auto text = tarnwick::textFromUtf8 (bytes, length);
    if (! text.has_value() || ! xmlShapeWithin (*text, stateXmlLimits))
        return nullptr;

    return juce::parseXML (*text);
}
} // namespace ostrel
