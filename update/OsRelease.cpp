/*
 * Answers questions about the running distribution from its os-release text. Each query reads the
 * first of two files that exists, uncached, and osReleaseValue takes the first line for the key
 * and strips its quotes.
 */
#include "update/OsRelease.h"

namespace tarnwick
{
namespace
{
juce::String osReleaseText()
{
    for (const auto* path : { "/etc/os-release", "/usr/lib/os-release" })
        if (const juce::File f (path); f.existsAsFile())
            return f.loadFileAsString();
    return {};
}

// Shell-style quoting as os-release uses it: "..." with backslash escapes, or '...'.
juce::String unquoted (const juce::String& value)
{
    // A lone quote character would otherwise count as both opening and closing quote.
    if (value.length() < 2)
        return value;

    const auto quote = value[0];
    if ((quote != '"' && quote != '\'') || value.getLastCharacter() != quote)
        return value;

    const auto inner = value.substring (1, value.length() - 1);
    if (quote == '\'')
        return inner;

    juce::String out;
    for (int i = 0; i < inner.length(); ++i)
    {
        // Drops the backslash and keeps the character after it, so a\"b becomes a"b; a backslash
        // at the very end stays.
        if (inner[i] == '\\' && i + 1 < inner.length())
            ++i;
        out << juce::String::charToString (inner[i]);
    }
    return out;
}
} // namespace

juce::String osReleaseValue (const juce::String& osReleaseText, const juce::String& key)
{
    for (const auto& line : juce::StringArray::fromLines (osReleaseText))
    {
        const auto l = line.trim();
        // Matching from the line's start with the "=" included keeps ID from picking up
        // VERSION_ID= or ID_LIKE=.
        if (l.startsWith (key + "="))
            return unquoted (l.fromFirstOccurrenceOf ("=", false, false).trim()).trim();
    }
    return {};
}

juce::String currentOSVersion() { return osReleaseValue (osReleaseText(), "VERSION_ID"); }

juce::String currentOSId() { return osReleaseValue (osReleaseText(), "ID"); }

juce::String currentOSName()
{
    const auto name = osReleaseValue (osReleaseText(), "NAME");
    return name.isNotEmpty() ? name : juce::String ("Linux");
}
} // namespace tarnwick
