/*
 * Orders version strings by their dotted numbers first and by their suffix second.
 * compareVersions() splits both texts with splitVersion() and returns -1, 0 or 1. Malformed text
 * is not rejected: a part without leading digits counts as 0, so callers that need a strict form
 * must check it beforehand.
 */
#include "update/VersionRules.h"

#include <limits>

namespace tarnwick
{
namespace
{
bool isDecimalDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

// The leading decimal number of a text the way atoi reads it (white space first is skipped, anything
// else stops it, no digits give 0), held at the largest int instead of overflowing.
int leadingNumber (const juce::String& text)
{
    auto p = text.getCharPointer();
    while (juce::CharacterFunctions::isWhitespace (*p))
        ++p;

    juce::int64 value = 0;
    // Clamping after each digit keeps value at or below 2147483647, so the next value * 10 + 9
    // fits easily in 64 bits however long the digit run is.
    for (; isDecimalDigit (*p); ++p)
        value = juce::jmin<juce::int64> (value * 10 + (*p - '0'), std::numeric_limits<int>::max());
    return static_cast<int> (value);
}

juce::String withoutTrailingDigits (const juce::String& text)
{
    auto end = text.length();
    while (end > 0 && isDecimalDigit (text[end - 1]))
        --end;
    return text.substring (0, end);
}

int sign (int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }
} // namespace

void splitVersion (const juce::String& text, juce::Array<int>& numbers, juce::String& suffix)
{
    auto t = text.trim();
    if (t.startsWithChar ('v') || t.startsWithChar ('V'))
        t = t.substring (1);

    auto numberPart = t;
    suffix = {};
    // Cuts at the first separator only: "v1.4.0-beta-2" gives the numbers 1, 4, 0 and the suffix
    // "beta-2".
    if (const auto i = t.indexOfAnyOf ("-+ "); i >= 0)
    {
        suffix = t.substring (i + 1).trim();
        numberPart = t.substring (0, i);
    }

    juce::StringArray parts;
    parts.addTokens (numberPart, ".", "");
    numbers.clearQuick();
    for (const auto& part : parts)
        numbers.add (leadingNumber (part));
}

int compareVersions (const juce::String& a, const juce::String& b)
{
    juce::Array<int> na, nb;
    juce::String sa, sb;
    splitVersion (a, na, sa);
    splitVersion (b, nb, sb);

    // operator[] reads a missing part as 0.
    for (int i = 0; i < juce::jmax (na.size(), nb.size()); ++i)
        if (na[i] != nb[i])
            return na[i] < nb[i] ? -1 : 1;

    // With equal numbers, the version without a suffix is the higher one: 1.2.0 ranks above
    // 1.2.0-beta1.
    if (sa.isEmpty() != sb.isEmpty())
        return sa.isEmpty() ? 1 : -1;
    if (sa == sb)
        return 0;

    const auto stemA = withoutTrailingDigits (sa);
    const auto stemB = withoutTrailingDigits (sb);
    if (stemA != stemB)
        return sa.compareNatural (sb, false) < 0 ? -1 : 1;

    // The stems are equal here, so only the trailing numbers count: "beta2" against "beta10"
    // compares 2 with 10 and gives -1, where plain text order would put "beta10" first. A missing
    // number reads as 0, so "rc" ranks below "rc1".
    return sign (leadingNumber (sa.substring (stemA.length())), leadingNumber (sb.substring (stemB.length())));
}
} // namespace tarnwick
