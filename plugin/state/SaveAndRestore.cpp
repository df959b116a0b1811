// The plug-in state the host keeps in its project: saving, and restoring with migration.
#include "plugin/state/SessionState.h"
#include "plugin/state/StateContainer.h"
#include "plugin/state/StateJson.h"
#include "plugin/state/StateMigration.h"
#include "plugin/state/StateProperties.h"

namespace
{
const juce::Identifier stateType{"OSTREL"};
} // namespace

void SessionState::save (juce::MemoryBlock& destData)
{
    // Held across the whole save so that grid, parts and the copied tree belong to one state. The
    // lock is re-entrant, so setStateProperty can take it again.
    const juce::ScopedLock lock (stateLock);
    setStateProperty ("grid", ostrel::oneLineJson (gridToVar()));
    setStateProperty ("stateVersion", stateVersion);
    setStateProperty ("parts", ostrel::oneLineJson (partsVar()));

    if (auto xml = parameters.tree().copyState().createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destData);
}

void SessionState::restore (const void* data, int sizeInBytes)
{
    auto xml = ostrel::readStateContainer (data, sizeInBytes);
    // A refused block or a foreign root tag returns before anything is touched, so the running
    // session stays as it was.
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateType.toString()))
        return;

    const juce::ScopedLock lock (stateLock);
    // Taken from the stored XML while it still exists: the migration after replaceState needs to
    // know which ids the text itself lacked.
    const auto absentIds = ostrel::absentMigratedIds (*xml);
    const auto kept = ostrel::keptState (*xml, [this] (const juce::String& id)
                                         { return parameters.tree().getParameter (id) != nullptr; });
    xml.reset();

    // The tree keeps the processor's own type whatever the case of the stored tag.
    juce::ValueTree restored (stateType);
    restored.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*kept), nullptr);
    parameters.tree().replaceState (restored);

    ostrel::migrateAbsentParameters (parameters.tree(), absentIds);
    loadGridFromState();
    restoreChainOrder();
    loadSectionsFromState();
    // Comes after replaceState and the migration, because restoreParts fills its snapshots from
    // the live parameter values first.
    restoreParts();
    // Marks the restored choice as already applied; otherwise the next switchSongPart could
    // overwrite the restored parameter values with the part's snapshot.
    lastPart.store (static_cast<int> (partChoiceRaw->load()));
    restoreLaneSamples();
    stateChanged.store (true);
}
