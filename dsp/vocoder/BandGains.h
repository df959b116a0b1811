#pragma once

#include "dsp/vocoder/BandBank.h"
#include "dsp/vocoder/EngineGrid.h"
#include "dsp/vocoder/EngineParams.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace ostrel
{

// Steps per beat of the sequencer rates "1/8", "1/16", "1/32", "1/8T".
inline constexpr std::array<int, 4> kSpb{2, 4, 8, 3};
// Consonant echo times in beats.
inline constexpr std::array<double, 7> kEchoBeats{0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0};

// The sequencer step at a beat position: swing delays every second step by up to half a step.
int sequencerStep (const EngineParams& p, double beatPosition) noexcept;

// What one control tick of the band gains reads besides the record and the grid.
struct BandGainInputs
{
    int step = 0;           // sequencer step index
    float consonant = 0.0f; // sibilant plus plosive class probability
    float vowelGate = 0.0f; // the vowel lane's gate
    double tempo = 120.0;   // clamped bpm
    double sampleRate = 48000.0;
};

// The control gains of the bands, once per control tick (32 samples), from their voice envelopes:
// Talkbox contrast, scramble with consonant guard, smear and consonant echo, vowel hold, freeze and
// sequencer gating. The envelope delay rings of the bands share one write position.
//
// Freeze captures on its rising edge. A reset clears what was captured, so a freeze that is on across
// a reset (or on when the plug-in starts) takes the live bands again once they have carried the voice
// for `recaptureSeconds`; until then the bands follow the live envelopes.
class BandGains
{
public:
    static constexpr int tickLength = 32;

    // Entries of a band's envelope delay ring (one per tick): the longest echo plus room.
    static size_t envelopeRingLength (double sampleRate) noexcept
    {
        return (size_t) std::ceil (0.375 * sampleRate) + 4;
    }

    // How long the voice sounds before a freeze held across a reset captures it: long enough for the
    // slowest band envelope to have risen.
    static constexpr double recaptureSeconds = 0.05;
    static int recaptureTicks (double sampleRate) noexcept
    {
        return (int) std::ceil (recaptureSeconds * sampleRate / tickLength);
    }
    // The loudest band envelope that counts as carrying the voice.
    static constexpr float voiceFloor = 1e-4f;

    // The rings start again at their beginning (the bands clear their own rings and frozen envelopes).
    void reset() noexcept
    {
        writePos = 0;
        recapturePending = true;
        voicedTicks = 0;
    }

    void tick (BandBank& bands, int count, const EngineParams& p, const EngineGrid& grid,
               const BandGainInputs& in) noexcept;

private:
    // Whether this tick takes the frozen envelopes from x (the envelopes at the freeze step).
    bool captureNow (const EngineParams& p, const float* x, int n, double sampleRate) noexcept;

    int writePos = 0;
    bool freezeWas = false;
    bool recapturePending = true; // since the last reset nothing has been frozen
    int voicedTicks = 0;
};

// "Analog Bank" and "Retro 78" drift: each band's synthesis filters wander around its frequency
// (states kept).
void driftBands (BandBank& bands, int count, float drift, double sampleRate) noexcept;

} // namespace ostrel
