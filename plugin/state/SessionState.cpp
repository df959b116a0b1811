// The plug-in state the host keeps in its project: saving, restoring and the locked tree access.
#include "plugin/PluginProcessor.h"
#include "plugin/state/StateContainer.h"
#include "plugin/state/StateJson.h"
#include "plugin/state/StateMigration.h"
#include "plugin/state/StateProperties.h"

namespace
{
const juce::Identifier stateType{"OSTREL"};
} // namespace

juce::var OstrelProcessor::stateProperty (const juce::Identifier& name) const
{
    const juce::ScopedLock lock (stateLock);
    return allParameters.tree().state.getProperty (name);
}

void OstrelProcessor::setStateProperty (const juce::Identifier& name, const juce::var& value)
{
    const juce::ScopedLock lock (stateLock);
    allParameters.tree().state.setProperty (name, value, nullptr);
}

void OstrelProcessor::removeStateProperty (const juce::Identifier& name)
{
    const juce::ScopedLock lock (stateLock);
    allParameters.tree().state.removeProperty (name, nullptr);
}

void OstrelProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock lock (stateLock);
    setStateProperty ("grid", ostrel::oneLineJson (gridToVar()));
    setStateProperty ("stateVersion", stateVersion);
    setStateProperty ("parts", ostrel::oneLineJson (partsVar()));

    if (auto xml = allParameters.tree().copyState().createXml())
        copyXmlToBinary (*xml, destData);
}

void OstrelProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = ostrel::readStateContainer (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateType.toString()))
        return;

    const juce::ScopedLock lock (stateLock);
    const auto absentIds = ostrel::absentMigratedIds (*xml);
    const auto kept = ostrel::keptState (*xml, [this] (const juce::String& id)
                                         { return allParameters.tree().getParameter (id) != nullptr; });
    xml.reset();

    // The tree keeps the processor's own type whatever the case of the stored tag.
    juce::ValueTree restored (stateType);
    restored.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*kept), nullptr);
    allParameters.tree().replaceState (restored);

    ostrel::migrateAbsentParameters (allParameters.tree(), absentIds);
    loadGridFromState();
    restoreChainOrder();
    loadSectionsFromState();
    restoreParts();
    lastPart.store (static_cast<int> (partChoiceRaw->load()));
    restoreLaneSamples();
    stateChanged.store (true);
}
