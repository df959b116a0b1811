#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/harmony/NaturalHarmony.h"
#include "dsp/vocoder/OstrelEngine.h"
#include "dsp/fx/space/SpaceFX.h"
#include "dsp/fx/lead/VocalFX.h"
#include "plugin/audio/EngineRequests.h"
#include "plugin/audio/PublishedValues.h"
#include "plugin/audio/SectionOverrides.h"
#include "plugin/params/Parameters.h"
#include "plugin/state/SessionState.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

// Which of the two plug-ins this instance is. Both are built from the same sources.
enum class Deliverable
{
    midi,       // "Ostrel MIDI": accepts MIDI notes
    audioEffect // "Ostrel": no MIDI input
};

class OstrelProcessor : public juce::AudioProcessor,
                        public juce::Timer
{
public:
    static constexpr int numParameters = Parameters::numParameters;
    static constexpr int numPartIds = Parameters::numPartIds;
    static constexpr int numParts = SessionState::numParts;
    static constexpr int numLanes = Parameters::numLanes;
    static constexpr int numVoices = Parameters::numVoices;
    static constexpr int numVoiceFields = Parameters::numVoiceFields;
    static constexpr std::uint64_t identityChainOrder = SessionState::identityChainOrder;
    // Positions in partIds(): the formant among a voice's fields, and the singer and arrangement ids.
    static constexpr int voiceFormantField = 6;
    static constexpr int partSinger = 56, partSingSep = 57, partSingExpr = 58, partSingBreath = 59, partArrange = 60;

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

    // Latency and tail
    int engineLatency() const noexcept; // the engine's voice delay at the prepared rate
    int currentFxLatency() const noexcept; // added by the lead shifter and the harmony renderer
    void updateReportedLatency(); // reports engine + effect latency when it changed

    // Runs one effect chain in place (audio thread): the leveller, then the slots in the active order.
    void runChain (float* left, float* right, int n, bool lead, ostrel::SpaceFX& space) noexcept;

    // Test seam: when set, replaces the engine's pitch and voice-shift streams of every chunk (audio thread).
    struct EngineStreamOverride
    {
        virtual ~EngineStreamOverride() = default;
        virtual void replace (float* pitch, float* voiceShifts, int n) noexcept = 0;
    };
    EngineStreamOverride* engineStreamOverride = nullptr;

    // The chunk's engine record from the parameters and the active song part (audio thread).
    ostrel::EngineParams engineParamsFromState() const noexcept;
    // Applies the song section under the host position to the record (audio thread; never waits).
    void applySongSections (ostrel::EngineParams&, double ppq, bool hostPlaying) noexcept;

    Parameters& parameters() noexcept { return allParameters; }
    const Parameters& parameters() const noexcept { return allParameters; }
    SessionState& session() noexcept { return sessionState; }
    const SessionState& session() const noexcept { return sessionState; }

    Deliverable deliverable() const noexcept { return build; }
    bool isMidiBuild() const noexcept { return build == Deliverable::midi; }

    bool sidechainIsCopy = false;
    double expectedPpq = -1.0;

    // Parameters, and the raw-value sources the audio path reads
    Parameters allParameters;
    const PathParameters& pathParams = allParameters.path();
    const EngineParamSources& engineParamSources = allParameters.engineSources();
    const EffectParamSources& effectParamSources = allParameters.effectSources();

    // Signal processing
    ostrel::OstrelEngine engine;
    ostrel::VocalFX vocalFx;
    ostrel::NaturalHarmony naturalHarmony;
    ostrel::SpaceFX spaceLead;
    ostrel::SpaceFX spaceHarmony;

    SessionState sessionState { allParameters, engine.grid,
                                [this] (int lane, std::vector<float> samples, double rate)
                                { engine.setLaneSample (lane, std::move (samples), rate); } };

    // What the editor sees of the audio path and what it asks of it (plugin/audio/PublishedValues.h).
    const ostrel::PublishedValues& published() const noexcept { return publishedValues; }
    const ostrel::OstrelEngine::Published& enginePublished() const noexcept { return engine.published; }
    ostrel::PathRequests& requests() noexcept { return pathRequests; }
    ostrel::EngineRequests engineRequests() noexcept { return ostrel::EngineRequests (engine); }
    // Tests stand in for the host's transport here.
    ostrel::PublishedValues& publishedForTests() noexcept { return publishedValues; }
    ostrel::PublishedValues publishedValues;
    ostrel::PathRequests pathRequests;

    // Chain order
    std::uint64_t activeChainOrder = identityChainOrder;
    float chainFadeGain = 1.0f;

    // Chunks are at most the prepared block size and never longer than maxChunk: the harmony renderer's
    // rings and the leveller's gain buffer hold a whole chunk at every rate, so a host's longer blocks
    // are processed in pieces.
    static constexpr int maxChunk = 8192;
    int chunkSize = 0;
    SectionOverrideCache sectionCache; // the song section's overrides, kept while the map is replaced

    // Audio path: working buffers and state, sized by prepareToPlay, audio thread only
    juce::AudioBuffer<float> inputBuffer, leadBuffer, engineBuffer; // 2 x chunkSize
    std::vector<float> pitchTrack, harmonyGain, nhOutL, nhOutR, mainDryL, mainDryR, alignedPitch; // chunkSize
    std::vector<float> voiceGains; // 8 x chunkSize
    std::vector<float> harmonyL, harmonyR; // chunkSize
    juce::AudioBuffer<float> engineDelayRing; // delays the voice by the engine latency
    int engineRingPos = 0;
    juce::AudioBuffer<float> dryRing; // the dry input, read back delayed by the reported latency
    int dryRingPos = 0;
    juce::AudioBuffer<float> dryDelayed; // 2 x chunkSize
    float bypassTarget = 0.0f;
    float modeMix = 0.0f, alignMix = 0.0f;
    float bypassMix = 0.0f, bypassStep = 0.0f;
    int muteCountdown = 0, fadeInLength = 1;
    float fadeInGain = 1.0f;
    // The slow gains are kept in double precision: in single precision their approach to 1 stalls
    // short of the point where they snap to exactly 1.
    double limiterGain = 1.0, limiterRelease = 0.0;
    int measLastSlot = -1;
    double measEnergy = 0.0, measSamples = 0.0;
    double soloRef = 0.0, soloLevel = 0.0;
    double soloGain = 1.0;
    int soloCount = 0;
    double eoOutLevel = 0.0, eoDryLevel = 0.0;
    double eoGain = 1.0;
    int eoCount = 0;
    ChainRecords chainRecords;         // this chunk's space-chain settings
    ostrel::VocalFxParams leadFxRecord; // this chunk's lead-effect settings

    // Smoothing
    juce::LinearSmoothedValue<float> inGainSmooth { 0.0f }, outGainSmooth { 0.0f }, mixSmooth { 0.0f },
        dryWetSmooth { 0.0f };

private:
    // Where the song comes from in one chunk; null pointers for no song.
    struct SongInput
    {
        const float* left = nullptr;
        const float* right = nullptr;
    };

    double sampleRateOrDefault() const noexcept;
    void processChunk (juce::AudioBuffer<float>& chunk, juce::MidiBuffer& midi, int offset);
    void writeDryRing (const float* left, const float* right, int n) noexcept;
    SongInput readSidechain (juce::AudioBuffer<float>& chunk, const float* voice, int n) noexcept;
    void applyInputGain (const float* left, const float* right, int n) noexcept;
    ostrel::Transport readTransport (int offset, int n) noexcept;
    void runEngine (int from, int to, bool monoVoice, const SongInput&, const ostrel::EngineParams&,
                    const ostrel::Transport&) noexcept;
    // Whether the engine's band synthesis is heard this chunk or read by an open window.
    bool engineSynthesisNeeded() const noexcept;
    // The song part whose snapshot the chunk uses (-1: the live values), and one of its values (the live
    // parameter without a snapshot or for a stored value that is not a number).
    int activeSongPart() const noexcept;
    float songPartValue (int part, int index, float fallback) const noexcept;

    // Chunk output stage
    struct OutputLevels
    {
        double output = 0.0, dry = 0.0; // sums of squares over both channels
    };
    struct EyesOffTarget
    {
        double gain = 1.0;
        bool measurable = false;
    };
    void processOutput (juce::AudioBuffer<float>& chunk, int n, const ostrel::EngineParams&,
                        const ostrel::Transport&) noexcept;
    void alignLeadWithEngine (int n) noexcept;
    void renderHarmonies (const ostrel::EngineParams&, int n) noexcept;
    void crossfadeModes (int n, bool vocoder, bool wetSolo) noexcept;
    void delayMainMix (int n) noexcept;
    void sumMainAndHarmonies (int n, float alignTarget) noexcept;
    void measureHarmonyLoudness (int n) noexcept;
    void prepareLeadEffects (int n, float heldPitch, const ostrel::Transport&) noexcept;
    void fadeOrderChange (int n) noexcept;
    bool chunkIsIdle (int n, bool settledAtStart, bool wetSolo, bool eyesOff) const noexcept;
    void matchWetSolo (int n, bool wetSolo) noexcept;
    EyesOffTarget eyesOffTarget (bool on) noexcept;
    OutputLevels mixOutput (int n, bool idle, bool eyesOff, double eyesOffGain) noexcept;
    void measureEyesOff (int n, bool on, const EyesOffTarget&, const OutputLevels&) noexcept;
    int mainOutputChannels (const juce::AudioBuffer<float>& chunk) const noexcept;
    void writeMainOutput (juce::AudioBuffer<float>& chunk, int n) noexcept;
    void limitOutput (juce::AudioBuffer<float>& chunk, int n, bool idle) noexcept;
    void guardOutput (juce::AudioBuffer<float>& chunk, int n) noexcept;
    void seedOutputState (double sampleRate);
    void seedSmoothers (double sampleRate);

    static BusesProperties busLayout();

    const Deliverable build;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OstrelProcessor)
};
