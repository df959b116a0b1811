// The editor's edits of the session that touch more than one value: storing and clearing a song part,
// and removing a lane's sample.
#include "plugin/state/SessionState.h"

void SessionState::storePart (int part)
{
    const auto row = static_cast<size_t> (part);
    for (int i = 0; i < numPartIds; ++i)
        if (const auto* raw = parameters.partRaw (i))
            partSnapshot[row][(size_t) i].store (raw->load());
    partHas[row].store (true);
    stateChanged.store (true);
    savePartsToState();
}

void SessionState::clearPart (int part)
{
    partHas[static_cast<size_t> (part)].store (false);
    stateChanged.store (true);
    savePartsToState();
}

void SessionState::removeLaneSample (int lane)
{
    sendLaneSample (lane, {}, 48000.0);
    for (const auto* property : { "sample", "sampleOrig", "sampleData", "sampleName" })
        removeStateProperty (property + juce::String (lane));
    missing[static_cast<size_t> (lane)].store (false);
}
