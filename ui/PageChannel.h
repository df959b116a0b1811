#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <set>

class OstrelProcessor;

namespace ostrel
{
// The native side of the page protocol: one handler per page event, reached through dispatch (the
// web view's listeners call it, and so can code without a web view), and the 33 ms push of state
// and meters. Everything runs on the message thread.
class PageChannel
{
public:
    // What the channel needs of the window around it.
    struct Host
    {
        // Sends one event to the page; the window drops it while there is no visible page.
        std::function<void (const juce::Identifier&, const juce::var&)> emit;
        std::function<juce::Point<int>()> windowSize;
        std::function<void (int width, int height)> resizeWindow;
        std::function<void (const juce::File& folder)> showFolder;
        // Lets the user choose one audio file, starting in folder; chosen gets the file, or no file
        // when the user cancelled.
        std::function<void (const juce::File& folder, std::function<void (const juce::File&)> chosen)> chooseSample;
    };

    PageChannel (OstrelProcessor&, Host);

    // The page's event ids, in the order the window registers its listeners.
    static const juce::Array<juce::Identifier>& pageEventIds();

    // Handles one page event; ids without a handler are ignored.
    void dispatch (const juce::Identifier& eventId, const juce::var& payload);

    // One timer tick: "params" and "samples" after a change, "parts" after they changed, "meters",
    // and a finished quick analysis; nothing before the page is ready.
    void tick();

    // Ends every host change gesture the page opened and did not close.
    void endOpenGestures();

    bool isPageReady() const noexcept { return pageReady; }

    static constexpr const char* presetsFolderName = "Presets";
    static constexpr const char* samplesFolderName = "Samples";

private:
    using Handler = void (PageChannel::*) (const juce::var&);
    struct Route
    {
        const char* eventId;
        Handler handler;
    };
    static const Route routes[];

    // Start-up
    void onReady (const juce::var&);
    juce::var hello() const;

    // Parameters and settings
    void onSet (const juce::var&);
    void onGesture (const juce::var&);
    void onFxOrder (const juce::var&);
    void onUndoKeep (const juce::var&);
    void onUi (const juce::var&);
    void onResize (const juce::var&);

    // Step grid, song map and song parts
    void onGrid (const juce::var&);
    void onSections (const juce::var&);
    void onParts (const juce::var&);

    // Compare modes
    void onMeasSlot (const juce::var&);
    void onEoMatch (const juce::var&);

    // Quick analysis, key and song recording
    void onAnalyze (const juce::var&);
    void onAnalyzeCancel (const juce::var&);
    void onKeyRelearn (const juce::var&);
    void onSongStart (const juce::var&);
    void onSongStop (const juce::var&);

    // User presets
    void onPresetList (const juce::var&);
    void onPresetSave (const juce::var&);
    void onPresetLoad (const juce::var&);
    void onPresetDelete (const juce::var&);
    void onPresetFolder (const juce::var&);

    // Lane samples
    void onSampleLoad (const juce::var&);
    void onSampleDrop (const juce::var&);
    void onSampleClear (const juce::var&);

    // Native to page
    void emit (const juce::Identifier&, const juce::var&) const;
    void toast (const juce::String& sentence) const;
    void sendPresetList() const;
    void sendParams() const;
    void sendSamples() const;
    void sendParts();
    void sendMeters() const;
    juce::var meters() const;
    void sendAnalysisWhenDone();

    juce::RangedAudioParameter* parameterFor (const juce::var& id) const;
    static juce::File presetsFolder();
    static juce::File samplesFolder();
    double sampleRate() const;

    OstrelProcessor& proc;
    Host host;
    std::set<juce::String> gestures;
    bool pageReady = false;
    int partsSeen = -1;
};
} // namespace ostrel
