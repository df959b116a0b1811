// "grid", "sections" and "parts": the step grid, the song map and the four song parts.
#include "ui/PageChannel.h"

#include "plugin/PluginProcessor.h"
#include "plugin/state/SongMap.h"
#include "ui/PayloadValues.h"

namespace ostrel
{
namespace
{
const char* const kPartNames[] { "Verse", "Lift", "Chorus", "Ad-lib" };

// The trimmed name cut to its first characters; an empty one gives the part's default name.
juce::String partName (int part, const juce::var& name)
{
    const auto trimmed = name.toString().trim();
    const auto cut = trimmed.substring (0, SessionState::maxPartNameLength);
    return cut.isEmpty() ? juce::String (kPartNames[part]) : cut;
}
} // namespace

void PageChannel::onGrid (const juce::var& payload)
{
    proc.session().setGridFromVar (payload);
}

void PageChannel::onSections (const juce::var& payload)
{
    if (juce::JSON::toString (payload, true).getNumBytesAsUTF8() > ostrel::maxSongMapTextBytes)
        return;
    proc.session().setSectionsFromVar (payload);
}

void PageChannel::onParts (const juce::var& payload)
{
    const auto op = payload["op"].toString();
    const auto part = payload::toInt (payload["i"]);
    if (part < 0 || part >= OstrelProcessor::numParts)
        return;

    if (op == "store")
        proc.session().storePart (part);
    else if (op == "clear")
        proc.session().clearPart (part);
    else if (op == "rename")
    {
        proc.session().setPartName (part, partName (part, payload["name"]));
        proc.session().savePartsToState();
    }
}
} // namespace ostrel
