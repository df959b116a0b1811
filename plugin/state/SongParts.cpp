// The four song parts: their stored form, recording edits into the active part and switching parts.
#include "plugin/state/SessionState.h"
#include "plugin/state/StateJson.h"

#include <cmath>

namespace
{
const juce::StringArray kDefaultPartNames { "Verse", "Lift", "Chorus", "Ad-lib" };

// The part selected by the "part" parameter (Off is -1).
int selectedPart (float partValue) noexcept
{
    // The choice counts from 1 with 0 for Off, so choice 4 is part index 3.
    return static_cast<int> (partValue) - 1;
}

bool isPart (int p) noexcept
{
    return p >= 0 && p < SessionState::numParts;
}
} // namespace

juce::var SessionState::partsVar() const
{
    juce::Array<juce::var> names, has, vals, ids;
    {
        // Covers the names only; the flags and snapshots below are atomics, read one by one.
        const juce::ScopedLock lock (stateLock);
        for (const auto& name : partNames)
            names.add (name);
    }

    for (size_t p = 0; p < (size_t) numParts; ++p)
    {
        const bool hasSnapshot = partHas[p].load();
        has.add (hasSnapshot);

        juce::Array<juce::var> row;
        if (hasSnapshot)
            for (const auto& value : partSnapshot[p])
                row.add (static_cast<double> (value.load()));
        // A part without a snapshot still adds an empty row, so a row's place stays the part's
        // index.
        vals.add (row);
    }

    // Stored beside the values so that restoreParts can match them by id rather than by position.
    for (const auto& id : Parameters::partIds())
        ids.add (id);

    auto* object = new juce::DynamicObject();
    object->setProperty ("names", names);
    object->setProperty ("has", has);
    object->setProperty ("vals", vals);
    object->setProperty ("ids", ids);
    return juce::var (object);
}

void SessionState::savePartsToState()
{
    setStateProperty ("parts", ostrel::oneLineJson (partsVar()));
    ++partsRevision;
}

juce::String SessionState::partName (int part) const
{
    const juce::ScopedLock lock (stateLock);
    // StringArray gives an empty string for an index out of range, so no check is needed here.
    return partNames[part];
}

void SessionState::setPartName (int part, const juce::String& name)
{
    // StringArray::set appends when the index is past the end, so an unchecked part could grow the
    // list beyond the four names.
    if (! isPart (part))
        return;
    const juce::ScopedLock lock (stateLock);
    partNames.set (part, name.substring (0, maxPartNameLength));
}

void SessionState::restoreParts()
{
    // Clears the previous project's parts first, so they cannot survive a state whose parts are
    // missing or unreadable.
    for (int p = 0; p < numParts; ++p)
    {
        partHas[(size_t) p].store (false);
        setPartName (p, kDefaultPartNames[p]);
    }

    const auto parts = ostrel::parseStateJson (stateProperty ("parts").toString());
    if (parts.isObject())
    {
        const auto& names = parts["names"];
        const auto& has = parts["has"];
        const auto& vals = parts["vals"];
        const auto& ids = parts["ids"];

        for (int p = 0; p < numParts; ++p)
        {
            if (names.isArray() && names.size() > p)
                setPartName (p, names[p].toString());

            if (! (has.isArray() && vals.isArray() && has.size() > p && vals.size() > p
                   && static_cast<bool> (has[p]) && vals[p].isArray()))
                continue;

            auto& snapshot = partSnapshot[(size_t) p];
            // Starts from the live values, so a parameter that the stored row lacks or holds in
            // unusable form still has a sensible value in the snapshot.
            for (int i = 0; i < numPartIds; ++i)
                snapshot[(size_t) i].store (parameters.partRaw (i)->load());

            const auto* row = vals[p].getArray();
            for (int i = 0; i < row->size(); ++i)
            {
                // The stored id decides the slot, so values land correctly even if the order of
                // ids has changed since. Without an id at this place, the current order is used.
                const auto id = ids.isArray() && ids.size() > i ? ids[i].toString() : Parameters::partIds()[i];
                const auto index = parameters.partIndexOf (id);
                const auto value = static_cast<double> (row->getReference (i));
                // Unknown ids are skipped before getParameter is dereferenced below, and a NaN
                // would pass through the clamp.
                if (index < 0 || ! std::isfinite (value))
                    continue;

                const auto& range = parameters.tree().getParameter (id)->getNormalisableRange();
                snapshot[(size_t) index].store (
                    static_cast<float> (juce::jlimit ((double) range.start, (double) range.end, value)));
            }
            // Raised last, so a reader that checks hasPart first does not meet a half-filled row.
            partHas[(size_t) p].store (true);
        }
    }

    // The names and snapshots were reset above even when the stored parts were unusable, so the
    // page is always told.
    stateChanged.store (true);
    ++partsRevision;
}

void SessionState::parameterChanged (const juce::String& parameterID, float newValue)
{
    stateChanged.store (true);
    // While switchSongPart applies a snapshot, its own changes arrive here; recording them would
    // write values rounded by the 0 to 1 conversion back into that snapshot.
    if (applyingPart.load())
        return;

    const auto p = selectedPart (partChoiceRaw->load());
    // Edits are recorded only into a part that already has a snapshot; an empty part stays empty
    // until storePart fills it.
    if (! isPart (p) || ! partHas[(size_t) p].load())
        return;

    if (const auto index = parameters.partIndexOf (parameterID); index >= 0)
        partSnapshot[(size_t) p][(size_t) index].store (newValue);
}

void SessionState::switchSongPart()
{
    // A restore on the host's thread holds the lock; the switch then waits for the next tick.
    const juce::ScopedTryLock lock (stateLock);
    if (! lock.isLocked())
        return;

    const auto choice = static_cast<int> (partChoiceRaw->load());
    if (choice == lastPart.load())
        return;

    // Noted before the check for a snapshot, so choosing an empty part counts as handled. Storing
    // that part later does not make the next tick apply it.
    lastPart.store (choice);
    const auto p = selectedPart (static_cast<float> (choice));
    if (! isPart (p) || ! partHas[(size_t) p].load())
        return;

    // The parameter listeners run inside setValueNotifyingHost, so raising the flag around the
    // loop covers each change made in it.
    applyingPart.store (true);
    for (int i = 0; i < numPartIds; ++i)
    {
        auto* parameter = parameters.tree().getParameter (Parameters::partIds()[i]);
        if (parameter == nullptr)
            continue;

        const auto target = partSnapshot[(size_t) p][(size_t) i].load();
        // Values already within 0.0001 of the target are left alone, which spares the host
        // needless notifications. The snapshot holds plain units, while the host call takes 0 to
        // 1.
        if (std::abs (parameters.partRaw (i)->load() - target) > 1.0e-4f)
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (target));
    }
    applyingPart.store (false);
}
