// The strict checks outside bytes pass before they become text or JSON.
#include "update/StrictText.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarnwick;

// Takes a string_view so that the length travels with the bytes. A plain literal ends at its first
// NUL.
bool strict (std::string_view bytes) { return isStrictUtf8 (bytes.data(), bytes.size()); }

TEST (StrictText, AcceptsWellFormedUtf8)
{
    // The last three mark the edges of the valid range: U+D7FF and U+E000 lie on either side of
    // the surrogates, and U+10FFFF is the highest code point.
    for (const auto* text : { "", "plain", "Caf\xc3\xa9", "\xe2\x82\xac 5", "\xf0\x9f\x8e\xa4 mic", "\xed\x9f\xbf",
                              "\xee\x80\x80", "\xf4\x8f\xbf\xbf" })
        EXPECT_TRUE (strict (text)) << text;
}

TEST (StrictText, RefusesEveryMalformedForm)
{
    // The NUL case needs its explicit length of 3. Without it the view would end after "a" and be
    // accepted.
    const std::pair<std::string_view, const char*> cases[] = {
        { "\xc3", "lone lead byte at the end" },
        { "a\xe2\x82", "three-byte sequence cut short" },
        { "\xe2(\xa1", "lead followed by a non-continuation" },
        { "\x80 stray", "stray continuation byte" },
        { "\xc0\xaf", "overlong two-byte slash" },
        { "\xe0\x80\xaf", "overlong three-byte slash" },
        { "\xf0\x80\x80\xaf", "overlong four-byte slash" },
        { "\xed\xa0\x80", "high surrogate" },
        { "\xed\xbf\xbf", "low surrogate" },
        { "\xf4\x90\x80\x80", "above U+10FFFF" },
        { "\xf5\x80\x80\x80", "lead beyond the range" },
        { "\xff", "never a UTF-8 byte" },
        { std::string_view ("a\0b", 3), "embedded NUL" },
    };
    for (const auto& [bytes, what] : cases)
        EXPECT_FALSE (strict (bytes)) << what;
}

TEST (StrictText, TextOnlyFromStrictBytes)
{
    EXPECT_EQ (textFromUtf8 ("Caf\xc3\xa9", 5), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")));
    // A refusal is an empty optional, which is distinct from the empty string that zero bytes give
    // on the next line.
    EXPECT_FALSE (textFromUtf8 ("Caf\xc3", 4).has_value());
    EXPECT_EQ (textFromUtf8 (juce::MemoryBlock()), juce::String());
}

TEST (StrictText, JsonNestingIsBoundedOutsideStrings)
{
    // The brackets balance, so depth is the only ground for refusing this text.
    const auto deep = juce::String::repeatedString ("[", 100000) + juce::String::repeatedString ("]", 100000);
    EXPECT_FALSE (jsonNestingWithin (deep, 16));
    EXPECT_TRUE (parseJsonWithin (deep, 16).isVoid());

    // The object is level 1, the outer array 2, and the inner array and object both 3, so a limit
    // of 3 passes and 2 fails.
    EXPECT_TRUE (jsonNestingWithin ("{\"a\": [[1], {\"b\": 2}]}", 3));
    EXPECT_FALSE (jsonNestingWithin ("{\"a\": [[1], {\"b\": 2}]}", 2));
    // Brackets inside strings, escaped quotes among them, do not count.
    EXPECT_TRUE (jsonNestingWithin ("{\"s\": \"[[[\\\"[[[\"}", 1));
    EXPECT_EQ (parseJsonWithin ("{\"s\": \"[[[\\\"[[[\"}", 1)["s"].toString(), "[[[\"[[[");
    // Malformed text within the limit gives the same void result as text nested too deeply.
    EXPECT_TRUE (parseJsonWithin ("{not json", 4).isVoid());
}
} // namespace
