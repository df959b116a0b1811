#pragma once

#include "dsp/core/Biquad.h"
#include "dsp/core/FloatRing.h"
#include "dsp/fx/FxParams.h"
#include "dsp/fx/VocalLevel.h"
#include "dsp/fx/space/RandomWander.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace ostrel
{
// The space effects of one chain (tone, double, chorus, widen, delay, reverb) with its leveller. Per
// chunk the audio path calls beginChunk, then the chain runs runLeveller and the stages in its order,
// then trackTails.
class SpaceFX
{
public:
    static constexpr int numStages = 6;
    static constexpr int defaultBlockSize = 32768;

    // A two-tap rotating delay-line pitch shifter.
    struct Shifter
    {
        FloatRing ring;
        double phase = 0.0;   // 0 <= phase < 1
        double window = 64.0; // samples
        bool used = false;    // written to since the last reset

        void prepare (double sampleRate);
        void reset() noexcept;
        float process (float x, double ratio) noexcept;
    };

    // Sizes every ring and buffer for the rate and for chunks of up to maxBlockSize samples, then
    // reset(). Not on the audio thread.
    void prepare (double newSampleRate, int maxBlockSize);
    void prepare (double newSampleRate);
    void reset() noexcept;

    // Chunk inputs: this chain's record (kept by pointer for the chunk) and the transport; sets the
    // run flags of delay and reverb and the idle flag.
    void beginChunk (const FxParams& p, double hostBpm, double hostBeat, int barBeats, bool hostPlaying) noexcept;
    // Nothing is on, every fade is out and the delay and reverb tails have died: the chain adds nothing.
    bool isIdleNow() const noexcept;

    // The leveller, first in the chain; leaves its per-sample gain in levelGains.
    void runLeveller (float* left, float* right, int n) noexcept;
    // Runs stage type (0 tone .. 5 reverb) in place on n samples; nothing while idle or for other types.
    void stage (int type, float* left, float* right, int n) noexcept;
    // After the chain has run: follows the delay and reverb tails until they fall silent.
    void trackTails (int n) noexcept;

    // Fills choirLeft and choirRight (oldest sample first) with the last length samples of the throw
    // rings sung as a choir: mode 1 thirds, 2 octaves, 3 full choir, in key when keyRoot >= 0.
    void buildChoir (int length, int mode, int keyRoot, int keyScale) noexcept;

    // A throw's choir in the making. It is built a little at a time over the samples after the throw
    // fired (a grain or a stretch of samples at a time, within a budget per sample), so that no call
    // carries the whole of it, and is then added to the delay lines where the throw would have gone at
    // the moment it fired.
    struct ChoirThrow
    {
        enum class Step
        {
            idle,
            copy,   // the phrase and its pitch out of the throw rings
            voices, // the pitched voices, a grain at a time
            mix,    // the phrase itself in both sides, and the energies
            scale,  // the choir as loud as the phrase
            ready,  // built; a throw still to add to the delay lines
            add     // into the delay lines
        };
        Step step = Step::idle;
        int length = 0, mode = 3, keyRoot = -1, keyScale = 0;
        int elapsed = 0;   // samples since the throw fired
        int position = 0;  // within the phrase, in copy, mix, scale and add
        int voice = 0;     // in voices
        double mark = 0.0; // the voice's next grain mark
        double period = 0.0, phraseEnergy = 0.0, choirEnergy = 0.0;
        double budget = 0.0; // sample operations still to spend
        float weight = 0.0f; // of the throw in the delay lines
        bool ping = false, intoDelay = false;
    };
    ChoirThrow choirThrow;
    double choirWorkPerSample = 0.0; // sample operations a sample brings to a choir in the making
    int choirReadyWithin = 0;        // samples within which a choir is always ready

    // The delay in samples that delay time index dlyTime asks for at the chunk's tempo and metre.
    double delayTargetSamples (int dlyTime) const noexcept;

    // Rate and the per-sample step of every stage fade (20 ms).
    double sampleRate = 48000.0;
    float fadeStep = 1.0f / 960.0f;

    // Fades of tone, double, chorus and widen: 0 silent .. 1 fully in.
    std::array<float, 4> stageFade{};
    std::uint32_t randomState = 0x9e3779b9u;

    // Tone: low cut 1, low cut 2, body, presence, high cut, air per channel.
    struct ToneSettings
    {
        float low = -1.0f, high = -1.0f, resonance = -1.0f, body = -1.0f, presence = -1.0f, air = -1.0f;
        bool dirty = true;
    };
    std::array<Biquad, 6> toneLeft{}, toneRight{};
    ToneSettings toneCache;
    std::array<float, 2> toneDc{};
    double toneInLevel = 0.0, toneOutLevel = 0.0;
    float toneMatch = 1.0f;

    // Double: two voices read from the mono voice at wandering (Natural) or wobbling (Wobbly) delays.
    FloatRing doubleRing;
    int doubleStyleInUse = 0;
    std::array<double, 2> doubleBase{}, doubleDelay{}; // samples
    std::array<space::RandomWander, 2> doubleWander{};
    std::array<double, 2> wobblePhase{};

    // Chorus (mono ring, one tap a side), flanger (a ring a side with feedback) and phaser (six
    // all-pass sections a side with feedback), all swept by one LFO.
    FloatRing chorusRing;
    std::array<FloatRing, 2> flangerRings;
    int chorusModeInUse = 0;
    double chorusPhase = 0.0; // 0..1
    float chorusDepth = -1.0f; // smoothed depth 0..1, -1 unset
    std::array<double, 2> chorusDelay{}; // samples, chorus and flanger
    std::array<float, 2> phaserHz{};
    std::array<std::array<float, 6>, 2> phaserStates{};
    std::array<float, 2> phaserFeedback{};

    // Widen.
    FloatRing widenRing;
    double widenPole = 0.0; // one-pole coefficient at 150 Hz
    float widenPoleState = 0.0f;
    Biquad widenHighPass, widenLowPass;

    // Delay.
    FloatRing delayLeft, delayRight;
    std::array<Biquad, 2> delayHighPass{};
    std::array<float, 2> delayToneState{}, delayToneCoef{};
    float delayFade = 0.0f;
    float delayPitchFade = 0.0f;
    int delayPitchIndex = 1;
    float fifthSemis = 7.0f, fifthTarget = 7.0f;
    double delayTime = 0.0; // smoothed, samples; 0 unset
    float delayEnv = 0.0f;
    FloatRing throwLeft, throwRight, throwPitch;
    float phraseEnv = 0.0f, phrasePeak = 0.0f;
    int voicedCount = 0, silentCount = 0;
    bool phraseArmed = false;
    std::vector<float> choirMono, choirPitch, choirLeft, choirRight;
    std::vector<float> choirWindow; // the grain window of the choir in the making
    Shifter delayShifter;
    std::vector<float> washBuffer;
    int washCount = 0;
    bool washReady = false;
    float delayPeak = 0.0f;
    std::int64_t delaySilentCount = 0;
    bool delaySilent = true;

    // Reverb.
    std::array<FloatRing, 8> reverbLines;
    std::array<double, 8> lineLength{};
    std::array<float, 8> lineGain{}, lineDamp{}, lineDampCoef{};
    std::array<double, 3> modPhase{};
    std::array<FloatRing, 4> diffusers;
    FloatRing preDelay;
    Biquad reverbHighPass, reverbLowPass;
    float reverbFade = 0.0f;
    float sizeSmooth = -1.0f;
    int sizeCountdown = 0;
    float gateEnv = 0.0f, gatePeak = 0.0f, gateGain = 1.0f;
    int gateHold = 0;
    float duckEnv = 0.0f, duckPeak = 0.0f, duckDb = 0.0f;
    int duckHold = 0;
    bool duckActive = false;
    Shifter reverbShifter;
    float shimmerFeed = 0.0f;
    float reverbPeak = 0.0f;
    std::int64_t reverbSilentCount = 0;
    bool reverbSilent = true;

    // Leveller, its per-sample gain (1 where it did nothing) and a scratch buffer, one chunk long.
    VocalLevel level;
    std::vector<float> levelGains = std::vector<float> (1, 1.0f);
    std::vector<float> scratch = std::vector<float> (1, 0.0f);

    // Chunk inputs.
    const FxParams* params = nullptr;
    double bpm = 120.0;
    double beatPos = 0.0;
    int beatsPerBar = 4;
    bool playing = false;
    bool delayRun = false;
    bool reverbRun = false;
    bool idle = true;

private:
    void tone (float* left, float* right, int n) noexcept;
    void updateToneCoefficients (const ToneSettings& wanted) noexcept;
    void clearTone() noexcept;
    void doubler (float* left, float* right, int n) noexcept;
    void clearDouble() noexcept;
    void chorus (float* left, float* right, int n) noexcept;
    void clearChorus() noexcept;
    void widen (float* left, float* right, int n) noexcept;
    void clearWiden() noexcept;
    void delay (float* left, float* right, int n) noexcept;
    // Rise, fall and peak decay of the phrase follower; samples of a phrase that arms the throw and
    // of the silence that ends it.
    struct PhraseTimes
    {
        float rise, fall, peakDecay;
        int shortestPhrase, phraseEnd;
    };
    PhraseTimes phraseTimes() const noexcept;
    void followPhrase (const PhraseTimes& times, float mid, double readLength, float throwAmount) noexcept;
    void fireThrow (double readLength, float throwAmount) noexcept;
    void startChoir (int length, int mode, int keyRoot, int keyScale) noexcept;
    // Spends the budget on the choir in the making, one unit of work after another; true once it is
    // built.
    bool workOnChoir() noexcept;
    void advanceChoirThrow() noexcept;
    void addChoirToDelay() noexcept;
    void clearDelay() noexcept;
    void repairDelay() noexcept;
    void reverb (float* left, float* right, int n) noexcept;
    void clearReverb() noexcept;
    void clearReverbSound() noexcept; // the rings and what rings in them
    void repairReverb() noexcept;

    // Send gain of sample i. The buffer reaching the stages is levelled; "Space From Dry Voice" takes
    // the leveller's gain back off the sends so they follow the voice as sung.
    float sendGain (int i) const noexcept
    {
        if (!params->lvlSpace || i >= (int) levelGains.size())
            return 1.0f;
        return 1.0f / std::max (levelGains[(size_t) i], 1.0e-3f);
    }
};

} // namespace ostrel
