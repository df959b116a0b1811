#pragma once

// plugin/audio: the audio path. AudioPath takes the host's blocks in chunks and runs one chunk from the
// input through the engine, the natural harmonies and both effect chains to the output stage, the
// limiter and the guard (AudioPath*.cpp, Chunk*.cpp and the stage files beside them). What it shows
// the editor is PublishedValues; what the editor asks of it arrives in PathRequests and EngineRequests.

#include "dsp/fx/lead/VocalFX.h"
#include "dsp/fx/space/SpaceFX.h"
#include "dsp/harmony/NaturalHarmony.h"
#include "dsp/vocoder/OstrelEngine.h"
#include "plugin/audio/EngineRequests.h"
#include "plugin/audio/PublishedValues.h"
#include "plugin/audio/SectionOverrides.h"
#include "plugin/params/Parameters.h"
#include "plugin/state/SessionState.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>
#include <vector>

namespace ostrel::test
{
struct AudioPathAccess;
}

// prepare() runs where the host prepares (never beside process()), process() on the audio thread, which
// never locks, allocates or waits. The editor's reads and requests are atomics; the session's song
// parts, chain order and song map arrive through its lock-free reads.
class AudioPath
{
public:
    // Chunks are at most the prepared block size and never longer than maxChunk: the harmony renderer's
    // rings and the leveller's gain buffer hold a whole chunk at every rate, so a host's longer blocks
    // are processed in pieces.
    static constexpr int maxChunk = 8192;

    // `owner` gives the buses, the play head and takes the latency; `session` the song parts and map.
    AudioPath (juce::AudioProcessor& processor, const Parameters& params, const SessionState& session, bool midi)
        : owner (processor),
          allParameters (params),
          pathParams (params.path()),
          engineParamSources (params.engineSources()),
          effectParamSources (params.effectSources()),
          sessionState (session),
          midiBuild (midi)
    {
    }

    void prepare (double sampleRate, int samplesPerBlock);
    void process (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    double tailLengthSeconds() const;

    // Latency (message thread): the engine's voice delay at the prepared rate, and engine + effects
    // reported to the host when they changed.
    int engineLatency() const noexcept;
    void updateReportedLatency();

    // What the editor sees and asks (message thread).
    const ostrel::PublishedValues& published() const noexcept { return publishedValues; }
    ostrel::PathRequests& requests() noexcept { return pathRequests; }
    const ostrel::OstrelEngine::Published& enginePublished() const noexcept { return engine.published; }
    ostrel::EngineRequests engineRequests() noexcept { return ostrel::EngineRequests (engine); }

    // What the session hands the engine (message or state thread): the grid and the lane samples, and
    // the lane samples the audio thread let go of, freed on the message thread.
    ostrel::EngineGrid& engineGrid() noexcept { return engine.grid; }
    void setLaneSample (int lane, std::vector<float> samples, double rate)
    {
        engine.setLaneSample (lane, std::move (samples), rate);
    }
    void freeRetiredLaneSamples() { engine.freeRetiredLaneSamples(); }

    // Test seam: when set, replaces the engine's pitch and voice-shift streams of every chunk (audio thread).
    struct EngineStreamOverride
    {
        virtual ~EngineStreamOverride() = default;
        virtual void replace (float* pitch, float* voiceShifts, int n) noexcept = 0;
    };
    void setEngineStreamOverride (EngineStreamOverride* replacement) noexcept { engineStreamOverride = replacement; }

private:
    friend struct ostrel::test::AudioPathAccess;

    // Where the song comes from in one chunk; null pointers for no song.
    struct SongInput
    {
        const float* left = nullptr;
        const float* right = nullptr;
    };

    // Chunk input (AudioPath.cpp, ChunkInput.cpp)
    double sampleRateOrDefault() const noexcept;
    int currentFxLatency() const noexcept; // added by the lead shifter and the harmony renderer
    void processChunk (juce::AudioBuffer<float>& chunk, juce::MidiBuffer& midi, int offset);
    void writeDryRing (const float* left, const float* right, int n) noexcept;
    SongInput readSidechain (juce::AudioBuffer<float>& chunk, const float* voice, int n) noexcept;
    void applyInputGain (const float* left, const float* right, int n) noexcept;
    ostrel::Transport readTransport (int offset, int n) noexcept;
    // The chunk's engine record from the parameters and the active song part.
    ostrel::EngineParams engineParamsFromState() const noexcept;
    // Applies the song section under the host position to the record (never waits).
    void applySongSections (ostrel::EngineParams&, double ppq, bool hostPlaying) noexcept;
    void runEngine (int from, int to, bool monoVoice, const SongInput&, const ostrel::EngineParams&,
                    const ostrel::Transport&) noexcept;
    // Whether the engine's band synthesis is heard this chunk or read by an open window.
    bool engineSynthesisNeeded() const noexcept;
    // The song part whose snapshot the chunk uses (-1: the live values), and one of its values (the live
    // parameter without a snapshot or for a stored value that is not a number).
    int activeSongPart() const noexcept;
    float songPartValue (int part, int index, float fallback) const noexcept;

    // Chunk output stage (ChunkOutput.cpp, EffectChain.cpp, LevelMatch.cpp, LoudnessMeter.cpp, OutputGuard.cpp)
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
    // Runs one effect chain in place: the leveller, then the slots in the active order.
    void runChain (float* left, float* right, int n, bool lead, ostrel::SpaceFX& space) noexcept;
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

    static constexpr int numParts = SessionState::numParts;
    static constexpr int numLanes = Parameters::numLanes;
    static constexpr int numVoices = Parameters::numVoices;
    static constexpr int numVoiceFields = Parameters::numVoiceFields;
    // Positions in partIds(): the formant among a voice's fields, and the singer and arrangement ids.
    static constexpr int voiceFormantField = 6;
    static constexpr int partSinger = 56, partSingSep = 57, partSingExpr = 58, partSingBreath = 59, partArrange = 60;

    juce::AudioProcessor& owner;
    const Parameters& allParameters;
    const PathParameters& pathParams;
    const EngineParamSources& engineParamSources;
    const EffectParamSources& effectParamSources;
    const SessionState& sessionState;
    const bool midiBuild;

    // Signal processing
    ostrel::OstrelEngine engine;
    ostrel::VocalFX vocalFx;
    ostrel::NaturalHarmony naturalHarmony;
    ostrel::SpaceFX spaceLead;
    ostrel::SpaceFX spaceHarmony;
    EngineStreamOverride* engineStreamOverride = nullptr;

    ostrel::PublishedValues publishedValues;
    ostrel::PathRequests pathRequests;

    // Working buffers and state, sized by prepare(), audio thread only
    int chunkSize = 0;
    bool sidechainIsCopy = false;
    double expectedPpq = -1.0;
    std::uint64_t activeChainOrder = SessionState::identityChainOrder;
    float chainFadeGain = 1.0f;
    SectionOverrideCache sectionCache; // the song section's overrides, kept while the map is replaced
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
    ChainRecords chainRecords;          // this chunk's space-chain settings
    ostrel::VocalFxParams leadFxRecord; // this chunk's lead-effect settings
    juce::LinearSmoothedValue<float> inGainSmooth { 0.0f }, outGainSmooth { 0.0f }, mixSmooth { 0.0f },
        dryWetSmooth { 0.0f };
};
