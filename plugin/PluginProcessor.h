#pragma once

// plugin: the JUCE adaptor. OstrelProcessor answers the host and owns the plug-in's parts, each in its
// own folder: the parameters (params/), the session the host saves (state/) and the audio path
// (audio/). entry/ builds the two deliverables from it.

#include <juce_audio_processors/juce_audio_processors.h>

#include "plugin/audio/AudioPath.h"
#include "plugin/params/Parameters.h"
#include "plugin/state/SessionState.h"

#include <cstdint>
#include <utility>
#include <vector>

// Which of the two plug-ins this instance is. Both are built from the same sources.
enum class Deliverable
{
    midi,       // "Ostrel MIDI": accepts MIDI notes
    audioEffect // "Ostrel": no MIDI input
};

// The host calls prepareToPlay and processBlock (the audio thread) into the audio path, and the state
// calls (the host's state thread) into the session; the editor and the timer run on the message thread
// and see the audio path only through published() and the requests.
class OstrelProcessor : public juce::AudioProcessor,
                        public juce::Timer
{
public:
    static constexpr int numParameters = Parameters::numParameters;
    static constexpr int numPartIds = Parameters::numPartIds;
    static constexpr int numParts = SessionState::numParts;
    static constexpr int numLanes = Parameters::numLanes;
    static constexpr std::uint64_t identityChainOrder = SessionState::identityChainOrder;

    explicit OstrelProcessor (Deliverable);
    ~OstrelProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorParameter* getBypassParameter() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void*, int) override;
    bool isBusesLayoutSupported (const BusesLayout&) const override;

    void timerCallback() override;

    Deliverable deliverable() const noexcept { return build; }
    bool isMidiBuild() const noexcept { return build == Deliverable::midi; }

    // The parts the editor uses (message thread).
    Parameters& parameters() noexcept { return allParameters; }
    const Parameters& parameters() const noexcept { return allParameters; }
    SessionState& session() noexcept { return sessionState; }
    const SessionState& session() const noexcept { return sessionState; }

    // What the editor sees of the audio path and what it asks of it.
    const ostrel::PublishedValues& published() const noexcept { return audioPath.published(); }
    const ostrel::OstrelEngine::Published& enginePublished() const noexcept { return audioPath.enginePublished(); }
    ostrel::PathRequests& requests() noexcept { return audioPath.requests(); }
    ostrel::EngineRequests engineRequests() noexcept { return audioPath.engineRequests(); }
    int engineLatency() const noexcept { return audioPath.engineLatency(); } // the look-ahead the page shows
    void updateReportedLatency() { audioPath.updateReportedLatency(); }

    // Test seam: replaces the engine's pitch and voice-shift streams of every chunk.
    using EngineStreamOverride = AudioPath::EngineStreamOverride;
    void setEngineStreamOverride (EngineStreamOverride* replacement) noexcept
    {
        audioPath.setEngineStreamOverride (replacement);
    }

private:
    friend struct ostrel::test::AudioPathAccess;

    static BusesProperties busLayout();

    const Deliverable build;
    Parameters allParameters;
    AudioPath audioPath;
    SessionState sessionState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OstrelProcessor)
};
