#pragma once

#include "dsp/core/Biquad.h"
#include "dsp/vocoder/BandBank.h"
#include "dsp/vocoder/EngineParams.h"

#include <array>
#include <cstdint>

namespace ostrel
{

// The four tones of the carriers' key chord per scale, above the root: a seventh chord of the scale.
inline constexpr std::array<std::array<int, 4>, 6> kKeyChord{{
    {0, 3, 7, 10}, // Minor
    {0, 4, 7, 11}, // Major
    {0, 3, 7, 10}, // Dorian
    {0, 3, 7, 10}, // Pentatonic
    {0, 3, 7, 11}, // Harmonic minor
    {0, 4, 7, 10}, // Chromatic
}};

// Pitch classes of the key chord on root.
std::array<int, 4> keyChordTones (int root, int scale) noexcept;

// Change test of a chord bank's tuning: detune, voicing, chord (scale or chord type) and root.
std::uint64_t chordBankHash (float detuneCents, int voicing, int chord, int root) noexcept;

// Which carriers the four lanes use, and what that switches on (computed once per call).
struct LaneUse
{
    bool freezeFromMidi = false; // freeze played from MIDI keys (pad mode)
    std::uint32_t carriers = 0;  // bit k: some lane uses carrier k
    bool chordsNeeded = false;   // "Pad", "Saw choir" or "Song chords"
    bool harmonyCarrierOn = false;
    bool midiKeysNeeded = false;

    bool uses (int carrierIndex) const noexcept { return ((carriers >> carrierIndex) & 1u) != 0; }
};

LaneUse laneUseOf (const EngineParams& p) noexcept;

// Equal-power pan gains of the harmony voices that are on, scaled by their level; 0 for the others.
struct VoiceGains
{
    std::array<float, EngineParams::numVoices> left{}, right{};
    int voicesOn = 0;
};

VoiceGains voiceGainsOf (const EngineParams& p) noexcept;

// The carriers' tone filters and the output's bandwidth and sibilance filters, redesigned per call
// (states kept).
struct CarrierFilters
{
    Biquad pad, song;                // low-passes of "Pad" and "Song chords"
    Biquad bandwidthL, bandwidthR;   // output low-pass while `bwidth` is below 99.5
    std::array<Biquad, 2> sibilance; // two-stage high-pass of the sibilance pass-through
    int sibilanceEra = -1;           // era the sibilance filter was designed for, -1 none

    void update (const EngineParams& p, double sampleRate) noexcept;
    void clearStates() noexcept;
};

// The envelope follower coefficients of band b for its frequency, the release time and the era.
void setEnvelopeCoefficients (BandBank& bands, int b, double sampleRate, float releaseMs, int era) noexcept;

} // namespace ostrel
