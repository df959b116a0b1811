// The session: its construction, the song-part listener's registration and the locked tree access.
#include "plugin/state/SessionState.h"

SessionState::SessionState (Parameters& params, ostrel::EngineGrid& engineGrid, LaneSampleSender sender)
    : parameters (params),
      grid (engineGrid),
      sendLaneSample (std::move (sender)),
      partChoiceRaw (params.tree().getRawParameterValue ("part"))
{
    // The listener needs partChoiceRaw, which the initialiser list has set by now.
    forEachRangedParameterId ([this] (const juce::String& id) { parameters.tree().addParameterListener (id, this); });
    for (auto& has : partHas)
        has.store (false);
    formatManager.registerBasicFormats();
}

SessionState::~SessionState()
{
    // The parameters are held by reference and outlive the session, so each registration made in
    // the constructor is taken back here; a later change would otherwise call a destroyed
    // listener.
    auto& tree = parameters.tree();
    forEachRangedParameterId ([this, &tree] (const juce::String& id) { tree.removeParameterListener (id, this); });
}

void SessionState::forEachRangedParameterId (const std::function<void (const juce::String&)>& visit) const
{
    // Walks the processor's own list, so registering and unregistering visit the same parameters;
    // those that are not ranged are passed over.
    for (auto* parameter : parameters.tree().processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            visit (ranged->getParameterID());
}

juce::var SessionState::stateProperty (const juce::Identifier& name) const
{
    const juce::ScopedLock lock (stateLock);
    // The result is returned by value, so it is copied while the lock is still held.
    return parameters.tree().state.getProperty (name);
}

void SessionState::setStateProperty (const juce::Identifier& name, const juce::var& value)
{
    const juce::ScopedLock lock (stateLock);
    // The null undo manager keeps these writes out of any undo history.
    parameters.tree().state.setProperty (name, value, nullptr);
}

void SessionState::removeStateProperty (const juce::Identifier& name)
{
    const juce::ScopedLock lock (stateLock);
    parameters.tree().state.removeProperty (name, nullptr);
}
