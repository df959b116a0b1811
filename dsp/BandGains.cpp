/*
 * Turns the voice envelopes measured by the band loop into one control gain per band, once per
 * control tick. tick works on a copy of the envelopes: contrast and scramble act across the bands,
 * then each band passes through echo, hold, freeze and step gate in that order, each stage fed by
 * the one before. Echo rings, peaks, frozen values and gates live in the bands, while the write
 * position and the last freeze state are shared. driftBands separately retunes the synthesis
 * filters.
 */
#include "dsp/BandGains.h"

#include "dsp/DspMath.h"
#include "dsp/EngineChoices.h"
#include "dsp/EngineParamLimits.h"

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

// Scales each band by 1.6 times the root of its share of the loudest band: the loudest gets 1.6,
// one at a quarter of it 0.8. The floor on top keeps silence from dividing by zero.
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
    // Bands that land on the same target keep the largest envelope, and a band that nothing lands
    // on stays zero here, so it fades out as amount rises.
    Envelopes moved{};
    for (int b = 0; b < n; ++b)
    {
        const int column = 16 * b / n;
        const int target = std::clamp (grid.map[(size_t) column].load(), 0, 15);
        // The band keeps its place within its column. With 32 bands, band 10 is in column 5; a map
        // entry of 8 moves it by 3 * 32 / 16 = 6, to band 16.
        const auto t = std::clamp (b + (int) std::lround ((double) (target - column) * n / 16.0), 0, n - 1);
        moved[(size_t) t] = std::max (moved[(size_t) t], e[(size_t) b]);
    }
    const int guarded = (int) std::lround (guard / 100.0 * 0.4 * n);
    for (int b = 0; b < n - guarded; ++b)
        e[(size_t) b] = (1.0f - amount) * e[(size_t) b] + amount * moved[(size_t) b];
}

float smearAt (const EngineGrid& grid, int b, int n) noexcept
{
    // Stretches the 24 smear points over the bands. The index stops at 22 so that i + 1 stays in
    // the table; the last band then has f = 1 and gets the last point.
    const double p = (double) b / (double) (std::max (n, 2) - 1) * 23.0;
    const auto i = std::clamp ((int) p, 0, 22);
    const auto f = (float) (p - i);
    const float a = grid.smear[(size_t) i].load(), c = grid.smear[(size_t) i + 1].load();
    return a + (c - a) * f;
}
} // namespace

int sequencerStep (const EngineParams& p, double beatPosition) noexcept
{
    const double x = kSpb[(size_t) used::seqRate (p)] * beatPosition;
    // Steps are handled in pairs so that swing delays only the second of each: at swing 50 it
    // starts at 1.25 steps into the pair instead of 1.
    const double pair = std::floor (x / 2.0);
    const double f = x - 2.0 * pair;
    const auto step = (long long) (2.0 * pair) + (f >= 1.0 + 0.5 * p.swing / 100.0 ? 1 : 0);
    const long long steps = used::seqSteps (p);
    // The second modulo brings negative beat positions into range: with 16 steps, step -1 becomes
    // 15.
    return (int) (((step % steps) + steps) % steps);
}

void BandGains::tick (std::span<EngineBand> bands, const EngineParams& p, const EngineGrid& grid,
                      const BandGainInputs& in) noexcept
{
    const int n = (int) std::min (bands.size(), (size_t) 64);
    if (n == 0)
        return;

    Envelopes e{};
    for (int b = 0; b < n; ++b)
        e[(size_t) b] = bands[(size_t) b].env;

    if (p.era == era::talkbox)
        talkboxContrast (e, n);
    const float morph = p.morph / 100.0f;
    if (morph > 0.001f)
        scramble (e, n, morph, p.guard, grid);

    // Band 0's ring length and one write position serve all bands, so every ring must have the
    // same length.
    const auto ringLength = (int) bands[0].envelopeRing.size();
    const float smear = p.smear / 100.0f;
    const bool smearing = smear > 0.001f && ringLength >= 3;
    const double echoTicks = kEchoBeats[(size_t) used::echoTime (p)] * 60.0 / in.tempo * in.sampleRate / tickLength;
    const float echoIn = std::min (0.35f + 1.3f * in.consonant * p.consEcho / 100.0f, 1.0f);
    const float echoFeedback = used::echoFeedback (p);

    const float hold = std::min (p.hold / 100.0f, 1.0f);
    const float holdDecay = (float) std::exp (-tickLength / ((0.2 + 4.0 * p.hold / 100.0) * in.sampleRate));
    // True only on the tick where freeze goes on, so the captured envelope is not overwritten
    // while it stays on.
    const bool capture = p.freeze && ! freezeWas;
    const float gateCoefficient = tickCoefficient (0.001 + 0.04 * p.glide / 100.0, in.sampleRate);

    for (int b = 0; b < n; ++b)
    {
        auto& band = bands[(size_t) b];
        float x = e[(size_t) b];

        if (smearing)
        {
            // A smear point of 0.5 gives exactly one echo time. The delay is then held between 1
            // and ringLength - 2 ticks, so the read never hits the slot about to be written.
            const auto delay = (long long) ((0.1 + 1.8 * smearAt (grid, b, n)) * echoTicks);
            const int d = delay > 0 ? (int) std::min (delay, (long long) ringLength - 2) : 1;
            auto& ring = band.envelopeRing;
            const float echo = ring[(size_t) ((writePos + ringLength - d) % ringLength)];
            ring[(size_t) writePos] = x * echoIn + echo * echoFeedback;
            x += 1.5f * smear * echo;
        }
        else if (ringLength > 0)
        {
            // Writing zeros while smear is off clears the ring slot by slot, so old echoes fade
            // from it before smear returns.
            band.envelopeRing[(size_t) writePos] = 0.0f;
        }

        if (hold > 0.0f)
        {
            // vowelGate decides how much of the input can raise the peak. The peak can lift x but
            // never lower it.
            band.holdPeak = std::max (band.holdPeak * holdDecay, in.vowelGate * x);
            x = std::max (band.holdPeak * hold, x);
        }

        if (capture)
            band.frozenEnv = x;
        if (p.freeze)
            x = band.frozenEnv;

        float target = 1.0f;
        if (p.seqOn)
        {
            const int row = std::clamp (12 * (n - 1 - b) / n, 0, 11);
            const bool on = ((grid.seq[(size_t) row].load() >> in.step) & 1u) != 0;
            target = on ? 1.0f : 1.0f - p.seqDepth / 100.0f;
        }
        // Gliding towards the target instead of jumping softens the step edges. This comes after
        // freeze, so a frozen sound is still gated.
        band.seqGate += (target - band.seqGate) * gateCoefficient;
        x *= band.seqGate;

        // appliedGain is recursive in the band loop, so one non-finite gain let through here would
        // stay in it.
        band.controlGain = std::isfinite (x) ? x : 0.0f;
    }

    freezeWas = p.freeze;
    if (ringLength > 0)
        writePos = (writePos + 1) % ringLength;
}

void driftBands (std::span<EngineBand> bands, float drift, double sampleRate) noexcept
{
    for (auto& band : bands)
    {
        advancePhase (band.driftPhase, band.driftIncrement);

        // At drift 100 a 1000 Hz band swings between 988 and 1012 Hz. The coefficients are
        // computed once and copied, which keeps both stages and both sides tuned alike.
        const double f = band.freq * (1.0 + 0.012 * drift / 100.0 * std::sin (band.driftPhase));
        band.synthL[0].setBandPass (f, sampleRate, std::max (band.q, 0.2f));
        for (auto* filter : {&band.synthL[1], &band.synthR[0], &band.synthR[1]})
            filter->copyCoefficientsFrom (band.synthL[0]);
    }
}

} // namespace ostrel
