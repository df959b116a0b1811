/*
 * Turns the band envelopes into control gains once per tick, and lets the synthesis filters drift.
 * The tick works on a copy, so the followers in the bank are not disturbed. The order matters: the
 * rings store envelopes that are already scrambled, a freeze captures echo and hold with the
 * voice, and the sequencer still gates a frozen sound.
 */
#include "dsp/vocoder/BandGains.h"

#include "dsp/core/DspMath.h"
#include "dsp/vocoder/EngineChoices.h"
#include "dsp/vocoder/EngineParamLimits.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{
namespace
{
using Envelopes = std::array<float, 64>;

// A one-pole coefficient for a follower advanced once per tick.
float tickCoefficient (double seconds, double sampleRate) noexcept
{
    return (float) onePole (seconds / BandGains::tickLength, sampleRate);
}

// Widens the distance between loud and quiet bands: with a top of 1, the loudest becomes 1.6 and a
// band at 0.25 becomes 0.2, so 4:1 turns into 8:1. The floor on top avoids dividing by zero in
// silence; n must be at least 1.
void talkboxContrast (Envelopes& e, int n) noexcept
{
    const float top = std::max (*std::max_element (e.begin(), e.begin() + n), 1e-9f);
    for (int b = 0; b < n; ++b)
        e[(size_t) b] = 1.6f * e[(size_t) b] * std::sqrt (e[(size_t) b] / top);
}

// Moves each band's envelope to the band its grid column maps to, blended by `morph`; the top bands
// (a share set by `guard`) keep their own, so consonants stay where they are.
void scramble (Envelopes& e, int n, float amount, float guard, const EngineGrid& grid) noexcept
{
    Envelopes moved{};
    for (int b = 0; b < n; ++b)
    {
        // With 32 bands, band 10 is in column 5; if that maps to column 8, the band moves up 3 *
        // 32 / 16 = 6 places to 16. Where several bands land on one place, the loudest wins.
        const int column = 16 * b / n;
        const int target = std::clamp (grid.map[(size_t) column].load(), 0, 15);
        const auto t = std::clamp (b + (int) std::lround ((double) (target - column) * n / 16.0), 0, n - 1);
        moved[(size_t) t] = std::max (moved[(size_t) t], e[(size_t) b]);
    }
    // A guard of 50 with 32 bands keeps the top 6 (6.4 rounded).
    const int guarded = (int) std::lround (guard / 100.0 * 0.4 * n);
    for (int b = 0; b < n - guarded; ++b)
        e[(size_t) b] = (1.0f - amount) * e[(size_t) b] + amount * moved[(size_t) b];
}

float smearAt (const EngineGrid& grid, int b, int n) noexcept
{
    const double p = (double) b / (double) (std::max (n, 2) - 1) * 23.0;
    // The last band gives p = 23; holding i at 22 with f = 1 reads the final point without going
    // past it.
    const auto i = std::clamp ((int) p, 0, 22);
    const auto f = (float) (p - i);
    const float a = grid.smear[(size_t) i].load(), c = grid.smear[(size_t) i + 1].load();
    return a + (c - a) * f;
}
} // namespace

int sequencerStep (const EngineParams& p, double beatPosition) noexcept
{
    const double x = kSpb[(size_t) used::seqRate (p)] * beatPosition;
    const double pair = std::floor (x / 2.0);
    const double f = x - 2.0 * pair;
    // At four steps per beat, beat 1.3 gives x = 5.2 and f = 1.2. With swing 50 the odd step
    // begins at 1.25, so this is still step 4.
    const auto step = (long long) (2.0 * pair) + (f >= 1.0 + 0.5 * p.swing / 100.0 ? 1 : 0);
    const long long steps = used::seqSteps (p);
    // The second modulo brings positions before zero into range: step -1 of 16 becomes 15.
    return (int) (((step % steps) + steps) % steps);
}

bool BandGains::captureNow (const EngineParams& p, const float* x, int n, double sampleRate) noexcept
{
    if (!p.freeze)
    {
        recapturePending = false; // a later rising edge captures at once
        return false;
    }
    // freezeWas still holds the previous tick's value, as tick updates it last, so this is true
    // just on the rising edge.
    if (!recapturePending)
        return !freezeWas;

    const float loudest = *std::max_element (x, x + n);
    // One quiet tick starts the count again; at 48 kHz the voice has to last 75 ticks in a row.
    voicedTicks = loudest > voiceFloor ? voicedTicks + 1 : 0;
    if (voicedTicks < recaptureTicks (sampleRate))
        return false;
    recapturePending = false;
    return true;
}

void BandGains::tick (BandBank& bands, int count, const EngineParams& p, const EngineGrid& grid,
                      const BandGainInputs& in) noexcept
{
    const int n = std::clamp (count, 0, kMaxBands);
    if (n == 0)
        return;

    Envelopes e{};
    std::copy_n (bands.env, n, e.begin());

    if (p.era == era::talkbox)
        talkboxContrast (e, n);
    const float morph = p.morph / 100.0f;
    if (morph > 0.001f)
        scramble (e, n, morph, p.guard, grid);

    const auto ringLength = bands.ringLength();
    const float smear = p.smear / 100.0f;
    const bool smearing = smear > 0.001f && ringLength >= 3;
    // Half a beat at 120 bpm and 48 kHz is 0.25 s, or 375 ticks.
    const double echoTicks = kEchoBeats[(size_t) used::echoTime (p)] * 60.0 / in.tempo * in.sampleRate / tickLength;
    const float echoIn = std::min (0.35f + 1.3f * in.consonant * p.consEcho / 100.0f, 1.0f);
    const float echoFeedback = used::echoFeedback (p);

    const float hold = std::min (p.hold / 100.0f, 1.0f);
    const float holdDecay = (float) std::exp (-tickLength / ((0.2 + 4.0 * p.hold / 100.0) * in.sampleRate));

    for (int b = 0; b < n; ++b)
    {
        const auto i = (size_t) b;
        float& x = e[i];

        if (smearing)
        {
            const auto delay = (long long) ((0.1 + 1.8 * smearAt (grid, b, n)) * echoTicks);
            // The delay is at least 1 because this tick's entry is not written yet, and a ring of
            // 3 or more keeps the upper bound at 1 or above.
            const int d = delay > 0 ? (int) std::min (delay, (long long) ringLength - 2) : 1;
            auto* ring = bands.envelopeRing (b);
            const float echo = ring[(writePos + ringLength - d) % ringLength];
            ring[writePos] = x * echoIn + echo * echoFeedback;
            x += 1.5f * smear * echo;
        }
        else if (ringLength > 0)
        {
            // Writing silence while smear is off gradually erases old echoes.
            bands.envelopeRing (b)[writePos] = 0.0f;
        }

        if (hold > 0.0f)
        {
            bands.holdPeak[i] = std::max (bands.holdPeak[i] * holdDecay, in.vowelGate * x);
            x = std::max (bands.holdPeak[i] * hold, x);
        }
    }

    const bool capture = captureNow (p, e.data(), n, in.sampleRate);
    // Read after captureNow, which may clear recapturePending, so the capturing tick already plays
    // the frozen values.
    const bool frozen = p.freeze && !recapturePending;
    const float gateCoefficient = tickCoefficient (0.001 + 0.04 * p.glide / 100.0, in.sampleRate);

    for (int b = 0; b < n; ++b)
    {
        const auto i = (size_t) b;
        float x = e[i];
        if (capture)
            bands.frozenEnv[i] = x;
        if (frozen)
            x = bands.frozenEnv[i];

        float target = 1.0f;
        if (p.seqOn)
        {
            const int row = std::clamp (12 * (n - 1 - b) / n, 0, 11);
            const bool on = ((grid.seq[(size_t) row].load() >> in.step) & 1u) != 0;
            target = on ? 1.0f : 1.0f - p.seqDepth / 100.0f;
        }
        // The gate glides with the sequencer off too, so switching it off does not make the gains
        // jump.
        bands.seqGate[i] += (target - bands.seqGate[i]) * gateCoefficient;
        x *= bands.seqGate[i];

        bands.controlGain[i] = std::isfinite (x) ? x : 0.0f;
    }

    freezeWas = p.freeze;
    if (ringLength > 0)
        writePos = (writePos + 1) % ringLength;
}

void driftBands (BandBank& bands, int count, float drift, double sampleRate) noexcept
{
    for (int b = 0; b < count; ++b)
    {
        const auto i = (size_t) b;
        advancePhase (bands.driftPhase[i], bands.driftIncrement[i]);

        // At drift 100 a 1000 Hz band moves between 988 and 1012 Hz.
        const double f = bands.freq[i] * (1.0 + 0.012 * drift / 100.0 * std::sin (bands.driftPhase[i]));
        Biquad design;
        design.setBandPass (f, sampleRate, std::max (bands.q[i], 0.2f));
        for (auto* synth : {bands.synthL, bands.synthR})
            for (int s = 0; s < 2; ++s)
                synth[s].setCoefficients (b, design);
    }
}

} // namespace ostrel
