/*
 * Lets outside bytes become text or JSON only after a check. readTextFile bounds the size and
 * passes the bytes to textFromUtf8, which builds a string only when isStrictUtf8 accepts all of
 * them; parseJsonWithin likewise has jsonNestingWithin scan the text before the parser sees it.
 * Refusals come back as nullopt or a void var, without a reason.
 */
#include "update/StrictText.h"

namespace tarnwick
{
namespace
{
bool isContinuation (unsigned char c) noexcept { return (c & 0xc0) == 0x80; }

// Length of the sequence a lead byte starts, 0 for a byte that cannot start one.
int sequenceLength (unsigned char lead) noexcept
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    return 0; // continuation byte, overlong lead (c0, c1) or beyond U+10FFFF (f5..ff)
}

// The second byte's range, which rules out overlongs, surrogates and code points above U+10FFFF.
bool secondByteAllowed (unsigned char lead, unsigned char second) noexcept
{
    // Example: ed a0 80 would decode to the surrogate U+D800, so after ed the second byte may only
    // go up to 9f.
    switch (lead)
    {
        case 0xe0: return second >= 0xa0 && second <= 0xbf;
        case 0xed: return second >= 0x80 && second <= 0x9f;
        case 0xf0: return second >= 0x90 && second <= 0xbf;
        case 0xf4: return second >= 0x80 && second <= 0x8f;
        default: return isContinuation (second);
    }
}
} // namespace

bool isStrictUtf8 (const void* data, size_t size) noexcept
{
    if (size > 0 && data == nullptr)
        return false;

    const auto* bytes = static_cast<const unsigned char*> (data);
    for (size_t i = 0; i < size;)
    {
        const auto lead = bytes[i];
        if (lead == 0)
            return false;

        const auto length = static_cast<size_t> (sequenceLength (lead));
        // Checked before any later byte is read: e2 82 at the end needs three bytes with two left
        // and is refused.
        if (length == 0 || size - i < length)
            return false;
        if (length > 1 && ! secondByteAllowed (lead, bytes[i + 1]))
            return false;
        for (size_t k = 2; k < length; ++k)
            if (! isContinuation (bytes[i + k]))
                return false;
        i += length;
    }
    return true;
}

std::optional<juce::String> textFromUtf8 (const void* data, size_t size)
{
    // fromUTF8 takes its length as an int, so a larger size is refused before the cast.
    if (size > static_cast<size_t> (std::numeric_limits<int>::max()) || ! isStrictUtf8 (data, size))
        return std::nullopt;
    if (size == 0)
        return juce::String();
    return juce::String::fromUTF8 (static_cast<const char*> (data), static_cast<int> (size));
}

std::optional<juce::String> textFromUtf8 (const juce::MemoryBlock& bytes)
{
    return textFromUtf8 (bytes.getData(), bytes.getSize());
}

std::optional<juce::String> readTextFile (const juce::File& file, juce::int64 maxBytes)
{
    const auto size = file.getSize();
    if (! file.existsAsFile() || size > maxBytes)
        return std::nullopt;

    juce::MemoryBlock bytes;
    juce::FileInputStream in (file);
    // Asking for one byte more than allowed shows a file that grew after getSize().
    if (! in.openedOk() || in.readIntoMemoryBlock (bytes, maxBytes + 1) > static_cast<size_t> (maxBytes))
        return std::nullopt;
    return textFromUtf8 (bytes);
}

bool jsonNestingWithin (const juce::String& text, int maxDepth) noexcept
{
    // Never drops below zero: with maxDepth 2, the text ]][[[ reaches 3 and is refused, where a
    // negative count would hide the depth.
    int depth = 0;
    bool inString = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        if (inString)
        {
            if (c == '\\')
            {
                // The text ends on a backslash: no bracket can follow, so the depth is settled and
                // the syntax is left to the parser.
                if (p.isEmpty())
                    return true;
                // Skips the escaped character, so \" doesn't end the string and let brackets
                // inside it count.
                ++p;
            }
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > maxDepth)
                return false;
        }
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return true;
}

juce::var parseJsonWithin (const juce::String& text, int maxDepth)
{
    if (! jsonNestingWithin (text, maxDepth))
        return {};
    juce::var result;
    return juce::JSON::parse (text, result).wasOk() ? result : juce::var();
}
} // namespace tarnwick
