/*
 * Builds event objects and passes them to the message thread, where the listener runs.
 */
#include "update/UpdateEvents.h"

#include <juce_events/juce_events.h>

namespace tarnwick
{
void deliver (Updater* updater, const std::shared_ptr<Updater::Core>& core, const juce::var& event)
{
    if (event.isVoid())
        return;

    // The core is captured as a shared pointer, so alive can still be read after the updater is
    // gone; the raw updater pointer is touched only once alive is found true.
    juce::MessageManager::callAsync ([updater, core, event] {
        if (core->alive && updater->listener)
            updater->listener (event);
    });
}

juce::var errorEvent (const juce::String& stage, const juce::String& message)
{
    auto* o = new juce::DynamicObject();
    o->setProperty ("type", "error");
    o->setProperty ("stage", stage);
    o->setProperty ("message", message);
    return juce::var (o);
}

juce::var withProperty (const juce::var& event, const juce::Identifier& name, const juce::var& value)
{
    // Copying a juce::var shares its object, so without clone() the new property would also show
    // up in the caller's event.
    auto copy = event.clone();
    if (auto* o = copy.getDynamicObject())
        o->setProperty (name, value);
    return copy;
}
} // namespace tarnwick
