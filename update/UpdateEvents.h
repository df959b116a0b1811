#pragma once

#include "update/Updater.h"

namespace tarnwick
{
// Posts an event to the message thread, where it reaches the updater's listener only while the core is
// alive and a listener is set; otherwise (or without a message manager) it is dropped. A void event is
// never posted.
void deliver (Updater* updater, const std::shared_ptr<Updater::Core>& core, const juce::var& event);

// {"type": "error", "stage", "message"}
juce::var errorEvent (const juce::String& stage, const juce::String& message);

// A copy of the object event with one more property.
juce::var withProperty (const juce::var& event, const juce::Identifier& name, const juce::var& value);
} // namespace tarnwick
