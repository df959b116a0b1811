/*
 * Joins the page's event ids to member functions through one static table and holds the helpers
 * the handlers share. dispatch looks up an incoming id and calls its handler with the payload;
 * answers go the other way through emit into the callback given at construction. A new event needs
 * an entry in two places: pageEventIds, from which the window registers its listeners, and the
 * table, from which dispatch finds the handler.
 */
#include "ui/PageChannel.h"

#include "plugin/PluginProcessor.h"

namespace ostrel
{
const PageChannel::Route PageChannel::routes[] {
    { "ready", &PageChannel::onReady },
    { "set", &PageChannel::onSet },
    { "gesture", &PageChannel::onGesture },
    { "grid", &PageChannel::onGrid },
    { "fxOrder", &PageChannel::onFxOrder },
    { "undoKeep", &PageChannel::onUndoKeep },
    { "measSlot", &PageChannel::onMeasSlot },
    { "eoMatch", &PageChannel::onEoMatch },
    { "analyze", &PageChannel::onAnalyze },
    { "analyzeCancel", &PageChannel::onAnalyzeCancel },
    { "keyRelearn", &PageChannel::onKeyRelearn },
    { "songStart", &PageChannel::onSongStart },
    { "songStop", &PageChannel::onSongStop },
    { "sections", &PageChannel::onSections },
    { "parts", &PageChannel::onParts },
    { "ui", &PageChannel::onUi },
    { "resize", &PageChannel::onResize },
    { "presetList", &PageChannel::onPresetList },
    { "presetSave", &PageChannel::onPresetSave },
    { "presetLoad", &PageChannel::onPresetLoad },
    { "presetDelete", &PageChannel::onPresetDelete },
    { "presetFolder", &PageChannel::onPresetFolder },
    { "sampleLoad", &PageChannel::onSampleLoad },
    { "sampleDrop", &PageChannel::onSampleDrop },
    { "sampleClear", &PageChannel::onSampleClear },
};

// Has to name the same ids as routes. An id listed only here gets a listener whose events dispatch
// drops; one listed only in routes gets no listener and is reached only by calling dispatch
// directly. The list is built on the first call and lives on, so the returned reference stays
// valid.
const juce::Array<juce::Identifier>& PageChannel::pageEventIds()
{
    static const juce::Array<juce::Identifier> ids {
        "ready",      "set",         "gesture",    "grid",       "fxOrder",      "undoKeep",     "measSlot",
        "eoMatch",    "analyze",     "analyzeCancel", "keyRelearn", "songStart",  "songStop",     "sections",
        "parts",      "ui",          "resize",     "presetList", "presetSave",   "presetLoad",   "presetDelete",
        "presetFolder", "sampleLoad", "sampleDrop", "sampleClear"
    };
    return ids;
}

PageChannel::PageChannel (OstrelProcessor& processor, Host hostFunctions) : proc (processor), host (std::move (hostFunctions))
{
}

void PageChannel::dispatch (const juce::Identifier& eventId, const juce::var& payload)
{
    // The first match ends the search, so a second entry with the same id would never run.
    for (const auto& route : routes)
        if (eventId == juce::Identifier (route.eventId))
        {
            (this->*route.handler) (payload);
            return;
        }
}

void PageChannel::emit (const juce::Identifier& eventId, const juce::var& payload) const
{
    // Calling an empty std::function throws, so a channel built without this callback drops its
    // events here instead.
    if (host.emit)
        host.emit (eventId, payload);
}

void PageChannel::toast (const juce::String& sentence) const
{
    emit ("toast", sentence);
}

juce::RangedAudioParameter* PageChannel::parameterFor (const juce::var& id) const
{
    return proc.parameters().tree().getParameter (id.toString());
}

juce::File PageChannel::presetsFolder()
{
    return SessionState::userFolder (presetsFolderName);
}

juce::File PageChannel::samplesFolder()
{
    return SessionState::userFolder (samplesFolderName);
}

// The rate the engine runs at: the host's once prepared, 48000 before.
double PageChannel::sampleRate() const
{
    // Loaded once into a local, so the value tested is also the value returned, even if another
    // thread stores a new rate in between.
    const auto rate = proc.published().preparedRate.load();
    return rate > 0.0 ? rate : 48000.0;
}
} // namespace ostrel
