#include "plugin/state/StateMigration.h"

namespace ostrel
{
namespace
{
struct MigrationRule
{
    const char* absentId;
    const char* parameterId;
    float normalisedValue;
};

// What a state written before each parameter existed meant. A state without pitchKeep also predates
// keyHold's "Lock when sure", so keyHold follows pitchKeep's absence even when keyHold is stored.
constexpr MigrationRule kMigrationRules[] {
    { "engMode", "engMode", 1.0f },     // "Vocoder"
    { "dblStyle", "dblStyle", 1.0f },   // "Wobbly"
    { "singer", "singer", 0.0f },       // "Classic"
    { "hBal", "hBal", 0.0f },           // off
    { "hMode", "hMode", 0.0f },         // "Key"
    { "pitchKeep", "pitchKeep", 0.0f }, // off
    { "pitchKeep", "keyHold", 0.0f },   // "Keep following"
};
} // namespace

juce::StringArray absentMigratedIds (const juce::XmlElement& storedRoot)
{
    juce::StringArray absent;
    for (const auto& rule : kMigrationRules)
        absent.addIfNotAlreadyThere (rule.absentId);

    for (auto* child : storedRoot.getChildIterator())
        absent.removeString (child->getStringAttribute ("id"));
    return absent;
}

void migrateAbsentParameters (juce::AudioProcessorValueTreeState& parameters, const juce::StringArray& absentIds)
{
    for (const auto& rule : kMigrationRules)
        if (absentIds.contains (rule.absentId))
            if (auto* parameter = parameters.getParameter (rule.parameterId))
                parameter->setValueNotifyingHost (rule.normalisedValue);
}
} // namespace ostrel
