/*
 * Converts between state text and JSON values, giving a void value for text whose brackets nest
 * deeper than maxStateJsonDepth instead of handing it to the parser.
 */
#include "plugin/StateJson.h"

namespace ostrel
{
bool jsonNestingWithin (const juce::String& text, int limit) noexcept
{
    int depth = 0;
    bool inString = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (inString)
        {
            // Skips the escaped character, so \" does not end the string and brackets after it
            // stay uncounted.
            if (c == '\\')
            {
                if ((++p).isEmpty())
                    break;
            }
            else if (c == '"')
            {
                inString = false;
            }
        }
        else if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            // With a limit of 2, [[[ is refused at the third bracket. Bracket kinds are not
            // matched here.
            if (++depth > limit)
                return false;
        }
        else if (c == ']' || c == '}')
        {
            --depth;
        }
    }
    return true;
}

juce::var parseStateJson (const juce::String& text)
{
    if (! jsonNestingWithin (text, maxStateJsonDepth))
        return {};
    return juce::JSON::parse (text);
}

juce::String oneLineJson (const juce::var& v)
{
    return juce::JSON::toString (v, true);
}
} // namespace ostrel
