/*
 * Forwards state JSON to a parser limited to 32 nested levels and to JUCE's single-line writer.
 */
#include "plugin/state/StateJson.h"

#include "update/StrictText.h"

namespace ostrel
{
juce::var parseStateJson (const juce::String& text)
{
    return tarnwick::parseJsonWithin (text, maxStateJsonDepth);
}

juce::String oneLineJson (const juce::var& v)
{
    return juce::JSON::toString (v, true);
}
} // namespace ostrel
