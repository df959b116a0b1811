#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace ostrel
{
// The parameters later versions added whose absence from a stored state is upgraded, among those
// that occur as the "id" attribute of no child of the stored root.
juce::StringArray absentMigratedIds (const juce::XmlElement& storedRoot);

// Gives each absent parameter the value the older version implied (with host notification).
void migrateAbsentParameters (juce::AudioProcessorValueTreeState&, const juce::StringArray& absentIds);
} // namespace ostrel
