#pragma once

#include "dsp/core/BlepSaw.h"
#include "dsp/vocoder/EngineParams.h"

#include <array>

namespace ostrel
{

// What the harmony voices take from the analysis and the control update for one control tick.
struct HarmonyInputs
{
    float heldPitchHz = 0.0f;      // 0: no pitch at the moment
    bool freshPitch = false;       // a new phrase started: jump without glide
    bool keyKnown = false;         // the key detector has a key (followed or locked)
    int rootUse = 0, scaleUse = 0; // the key in use
    int provRoot = -1;             // provisional key while none is known (-1 none)
    bool provMinor = true;
    int uncertainMask = 0;      // pitch classes the provisional key is unsure of (bit i = class i)
    bool chordFollowed = false; // a chord of a present song is followed
    int chordRoot = -1, chordType = 0;
    float chordConf = 0.0f;
    std::array<int, 8> heldMidiNotes{-1, -1, -1, -1, -1, -1, -1, -1}; // slot order, -1 not held
};

// What one tick decides for the page and the renderers.
struct HarmonyOutputs
{
    int harmSrc = 0;                                         // 0 key, 1 song chord, 2 held MIDI keys
    std::array<int, 8> note{-1, -1, -1, -1, -1, -1, -1, -1}; // MIDI note of a sounding voice, -1 silent
    std::array<float, 8> shift{};                            // target minus the sung note, semitones
    std::array<bool, 8> active{};
};

// The key the voices are resolved in: the key in use, or the provisional one while none is known.
struct HarmonyKey
{
    int root = 0, scale = 0;
    bool present = false; // false: intervals are chromatic
    bool provisional = false;

    // True for a note in the key's scale, and for every note without a key.
    bool allows (int note) const noexcept;
};

// One harmony voice's note, glide, level and its two oscillators (the "Harmony" carrier plays them).
struct HarmonyVoice
{
    BlepSaw saw1, saw2;
    float pitch = 60.0f;   // glided MIDI note
    float lfoPhase = 0.0f; // drift LFO, radians
    float amp = 1.0f;
    int note = -1; // -1 none
};

// The eight harmony voices: every control tick each voice chooses its target note from the sung note,
// the key, the chord tones and the arrangement, and its oscillators follow it.
class HarmonyVoices
{
public:
    static constexpr int numVoices = EngineParams::numVoices;
    static constexpr int tickLength = 32; // samples per control tick

    void reset() noexcept;

    // The key of the harmony for the tick.
    static HarmonyKey keyFor (const HarmonyInputs& in, const EngineParams& params) noexcept;

    void tick (const HarmonyInputs& in, const EngineParams& params, double sampleRate, HarmonyOutputs& out) noexcept;

    std::array<HarmonyVoice, numVoices> voices{};

    int heldNote = -1; // the sung note as a scale note, with hysteresis
    int lastHeldNote = -1;
    float noteTime = 0.0f;       // seconds since the held note changed
    float noteChangeRate = 0.0f; // decaying count of note changes
    bool busy = false;           // the held note changes fast
    std::array<int, numVoices> lastTarget{-1, -1, -1, -1, -1, -1, -1, -1};
    float lastSungHz = 0.0f; // the last pitch heard, held through gaps

private:
    struct Tick;
    void followHeldNote (float sung, const HarmonyKey& key, bool fresh) noexcept;
    void followTiming (bool fresh, double sampleRate) noexcept;
    int chooseNote (int v, const Tick& t, bool& ok) noexcept;
    void tuneOscillators (int v, const VoiceParams& settings, const Tick& t) noexcept;
};

} // namespace ostrel
