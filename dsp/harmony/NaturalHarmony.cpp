/*
 * Turns one sung voice into up to eight harmony voices by cutting windowed grains from the recent
 * input and laying them at a new spacing in each voice's output ring. prepare sizes the rings and
 * must run before render. For each sample, render first records and tracks the input, then moves
 * each voice's target and gate, lays the grains that are due, and mixes the voices to stereo. The
 * tracking, the rings and the grain times share one sample counter, W, which advances at the end
 * of each sample. delayByLatency and readAlignedPitch count back from W, so they belong after the
 * render of the same chunk.
 */
#include "dsp/harmony/NaturalHarmony.h"

#include "dsp/core/DspMath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

namespace ostrel
{
namespace
{
constexpr double pi = std::numbers::pi;
constexpr float voicedFloor = 75.0f; // Hz
// An off voice below this gate is stopped by activate and counts as silent in isIdle.
constexpr float silentGate = 1.0e-4f;
constexpr int maxGrainsPerSample = 8;
// Must stay a power of two, because render uses kMatchInterval - 1 as a bit mask on W.
constexpr int kMatchInterval = 32; // samples between updates of a voice's level match

// Humanising tables, per voice.
constexpr std::array<double, 8> kLagMs{9, 15, 12, 20, 7, 17, 11, 14};
constexpr std::array<double, 8> kFmtId{-0.9, 0.7, -0.45, 1.0, -0.7, 0.35, -0.25, 0.85};
// Part of the singer's deviation from the smoothed note that a natural voice keeps at full
// separation: 0.55 means pitchRatio takes away 45 percent of it.
constexpr std::array<double, 8> kVibK{0.55, 0.8, 0.65, 0.9, 0.6, 0.75, 0.7, 0.85};
constexpr std::array<double, 8> kVibHz{5.3, 5.9, 4.9, 6.2, 5.6, 5.1, 6.0, 5.4};

std::uint32_t hash (std::uint32_t x) noexcept
{
    x ^= x >> 15;
    x *= 0x2C1B3C6Du;
    x ^= x >> 12;
    x *= 0x297A2D39u;
    // The shifted part has 17 bits at most, so the result stays within 24 bits, 0 to 16777215,
    // which is the range onsetRandom divides by.
    return (x & 0xFFFFFFu) ^ (x >> 15);
}

// A value in 0..1 drawn for one onset.
double onsetRandom (std::uint32_t onset, std::uint32_t salt) noexcept
{
    return (double) hash ((onset * 0x9E3779B1u) ^ salt) / 16777215.0;
}

// Base lag of voice k in seconds.
double baseLagSeconds (int k) noexcept
{
    // 5 and 8 share no factor, so voices 0 to 7 get the distinct steps 0, 5, 2, 7, 4, 1, 6, 3 and
    // neighbouring voices are not neighbours in time. The lags run from 1.5 ms to 6 ms; voice 1
    // gets 5 * 4.5 / 7 + 1.5, about 4.7 ms.
    return (double) ((5 * k) % 8) * 0.0045 / 7.0 + 0.0015;
}

bool isOdd (int k) noexcept
{
    return (k & 1) != 0;
}

float finiteOrZero (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

// Moves value toward target; near a target of 0 it settles at exactly 0.
void followToward (float& value, float target, float coefficient) noexcept
{
    value += coefficient * (target - value);
    // The approach is exponential and would linger at tiny values; render skips an off voice
    // completely once its gate is exactly 0.
    if (target <= 0.0f && value < 1.0e-9f)
        value = target;
}
} // namespace

int NaturalHarmony::latencyFor (double sr)
{
    // Two periods at 75 Hz, the same pitch as voicedFloor, plus 16 samples: 1280 + 16 = 1296 at 48
    // kHz.
    return (int) std::ceil (2.0 * sr / 75.0) + 16;
}

int NaturalHarmony::ringSizeFor (double sr)
{
    // The span is the latency plus the longest lag, 0.08 s as in maxLag. At 48 kHz it is 1280 +
    // 3840 + 16 = 5136 samples, and the length asked for is 4 * 5136 + 8192 = 28736.
    const auto span = (int) std::ceil (2.0 * sr / 75.0) + (int) std::ceil (0.08 * sr) + 16;
    return FloatRing::lengthFor (4 * span + 8192);
}

void NaturalHarmony::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    latency = latencyFor (newSampleRate);
    maxLag = (int) std::ceil (0.08 * newSampleRate);
    holdLen = (int) (0.04 * newSampleRate);
    hangLen = (int) (0.16 * newSampleRate);

    const auto size = ringSizeFor (newSampleRate);
    for (auto* ring : {&input, &pitchRing, &heldRing, &crossingRing, &sungRing, &leadLeft, &leadRight})
        ring->resize (size);
    outputs.resize (size);

    // The argument is the longest voiced period in samples, 640 at 48 kHz.
    periodMeter.prepare (newSampleRate / voicedFloor);
    noteSmoothing = onePole (0.07, newSampleRate);
    envelopeAttack = onePole (0.005, newSampleRate);
    envelopeRelease = onePole (0.05, newSampleRate);
    crossingSmoothing = onePole (0.01, newSampleRate);
    balanceCoefficient = 1.0 - std::exp (-2.0 * pi * 3500.0 / newSampleRate);
    // This replaces an earlier glide setting, so setGlide has to be called after prepare, which
    // also gives it the right sample rate.
    glide = glideCoefficient (30.0f, 0, newSampleRate);
    reset();
}

// Clears time and signal state but leaves the voice and singer settings and the glide alone.
// heldNote and heldNotePitch also stay: they are a cached pair, and the note remains right for
// that pitch.
void NaturalHarmony::reset() noexcept
{
    W = 0;
    for (auto* ring : {&input, &pitchRing, &heldRing, &crossingRing, &sungRing, &leadLeft, &leadRight})
        ring->clear();

    heldPitch = 0.0f;
    holdCountdown = hangCountdown = 0;
    envelope = voicedEnvelope = crossingRate = 0.0;
    lastInput = 0.0f;
    sungNote = -1.0;
    unvoicedRun = onsetCountdown = 0;
    onsetCounter = 0;
    balanceLeft = balanceRight = 0.0f;
    // W restarts at 0, so grid cell numbers come round again; old entries would pass for
    // measurements of the new input.
    measuredPeriods.fill ({});

    outputs.reset();
    for (auto& v : voiceState)
    {
        v.nextGrain = v.anchor = v.period = 0.0;
        v.current = v.target = v.lastTarget = 0.0f;
        v.changeTime = 0;
        v.gate = 0.0f;
        v.active = v.previousVoiced = false;
        v.randomLag = 0.0f;
        v.randomGain = 1.0f;
        v.grainGain = 1.0f;
        v.lag = 0.0;
        v.wholeLag = 0;
    }
}

void NaturalHarmony::setGlide (float hGlideMs, int arrange) noexcept
{
    glide = glideCoefficient (hGlideMs, arrange, sampleRate);
}

bool NaturalHarmony::isIdle() const noexcept
{
    for (int k = 0; k < numVoices; ++k)
        if (voices[(size_t) k].on || voiceState[(size_t) k].gate >= silentGate)
            return false;
    // The balance filters ring on after the last voice stops. balance sets a state below 1e-15 to
    // exactly 0, which is what lets this test succeed.
    return isExactlyZero (balanceLeft) && isExactlyZero (balanceRight);
}

void NaturalHarmony::render (const float* voice, const float* pitch, const float* shifts, float* outLeft,
                             float* outRight, int n) noexcept
{
    if (n <= 0)
        return;

    const auto singer = std::clamp (singing.singer, Singer::classic, Singer::synthetic);
    // The chunk values must be filled before the sample loop: humaniseOnset, lagOf, formantOf and
    // pitchRatio read them while samples are processed.
    chunk.gate = (float) onePole (0.06, sampleRate);
    chunk.output.gain = onePole (0.008, sampleRate);
    chunk.output.level = onePole (0.05, sampleRate);
    chunk.output.match = onePole (0.1 / kMatchInterval, sampleRate);
    chunk.output.breathRise = (float) (1.0 - std::exp (-1.0 / (0.012 * sampleRate)));
    chunk.output.breathFall = (float) (1.0 - std::exp (-1.0 / (0.03 * sampleRate)));
    chunk.sep = std::clamp ((double) singing.singSep, 0.0, 1.0);
    chunk.expr = std::clamp ((double) singing.singExpr, 0.0, 1.0);
    chunk.breath = std::clamp ((double) singing.singBreath, 0.0, 1.0);
    // The classic singer has a fixed breath amount and ignores singBreath; the others reach 0.4 at
    // full breath.
    chunk.breathScale = singer == Singer::classic ? 0.12 : chunk.breath * 0.4;

    const auto panWidth = singing.recordBalance && singer == Singer::classic ? 1.3f : 1.0f;
    for (int k = 0; k < numVoices; ++k)
    {
        const auto& settings = voices[(size_t) k];
        // Constant-power pan: -1 gives angle 0 and left alone, 0 gives pi / 4 and about 0.707 on
        // both sides, 1 gives right alone. The clamp holds a widened pan in range, as 0.8 * 1.3 =
        // 1.04 becomes 1.
        const auto angle = (std::clamp (settings.pan * panWidth, -1.0f, 1.0f) + 1.0f) * (float) pi / 4.0f;
        chunk.output.targetLeft[(size_t) k] = settings.level * std::cos (angle);
        chunk.output.targetRight[(size_t) k] = settings.level * std::sin (angle);
        // Drift scales the base lag from 30 percent at 0 up to the whole of it at 50 and above.
        // Voice 0 at 48 kHz goes from 21.6 to 72 samples.
        chunk.baseLag[(size_t) k] =
            (std::min (settings.drift / 50.0, 1.0) * 0.7 + 0.3) * baseLagSeconds (k) * sampleRate;
    }
    const auto balanced = singing.recordBalance && singer != Singer::classic;

    for (int i = 0; i < n; ++i)
    {
        // Non-finite samples become 0 before they enter the rings or the recursive trackers, where
        // they would persist.
        const auto x = voice != nullptr ? finiteOrZero (voice[i]) : 0.0f;
        const auto p = pitch != nullptr ? finiteOrZero (pitch[i]) : 0.0f;
        trackInput (x, p);

        // The sung note the voices harmonise: this sample's pitch, else the held one, else none.
        // (While the pitch is voiced it is also the held pitch.)
        const auto sung = heldPitch >= voicedFloor ? heldNote : -1.0;

        const auto past = W - latency;
        // Breath follows the input of one latency ago. Voiced input gives 1; otherwise the
        // crossing rate maps 2500 to 6000 per second onto 0 to 1, then breathScale applies. At
        // 4250 per second the classic singer gets 0.5 * 0.12 = 0.06.
        const auto breathTarget =
            heldRing.at (past) >= voicedFloor
                ? 1.0f
                : (float) (std::clamp ((crossingRing.at (past) * sampleRate - 2500.0) / 3500.0, 0.0, 1.0) *
                           chunk.breathScale);

        auto& sample = outputSample;
        sample.sounding.fill (0);
        sample.breathTarget = breathTarget;
        sample.matchLevel = (W & (kMatchInterval - 1)) == 0;
        auto anySounding = false;
        for (int k = 0; k < numVoices; ++k)
        {
            const auto& settings = voices[(size_t) k];
            auto& v = voiceState[(size_t) k];
            // A voice that was just switched off stays in the loop until its gate has faded and
            // activate has stopped it.
            if (!settings.on && !v.active && v.gate <= 0.0f)
                continue;

            const auto shift = shifts != nullptr ? shifts[8 * i + k] : std::numeric_limits<float>::quiet_NaN();
            const auto wanted = settings.on && std::isfinite (shift);
            // A NaN shift passes through the clamp as NaN, but wanted is false then and
            // targetVoice does not use the shift.
            targetVoice (k, std::clamp (shift, -48.0f, 48.0f), wanted, sung);
            if (!activate (k))
                continue;
            // Due grains go in before the mix, since a grain may begin at W itself. Laying them
            // also updates wholeLag and grainGain, which are read just below.
            if (grainDue (v))
                layGrains (k);
            sample.sounding[(size_t) k] = 1;
            anySounding = true;
            sample.source[(size_t) k] = input.at (W - latency - v.wholeLag);
            sample.gate[(size_t) k] = v.gate;
            sample.grainGain[(size_t) k] = v.grainGain;
        }
        float left = 0.0f, right = 0.0f;
        if (anySounding)
            outputs.output (W, sample, chunk.output, left, right);

        left = finiteOrZero (left);
        right = finiteOrZero (right);
        if (balanced)
        {
            balance (left, balanceLeft);
            balance (right, balanceRight);
        }
        // Both samples are finite before balance, so this catches a filter state that has gone
        // bad; left as it is, the state would spoil the samples that follow.
        if (!std::isfinite (left) || !std::isfinite (right))
        {
            left = right = 0.0f;
            balanceLeft = balanceRight = 0.0f;
        }
        outLeft[i] = left;
        outRight[i] = right;
        ++W;
    }

    repair();
}

// Writes this sample's entry in the input, pitch, crossing, held pitch and sung note rings, so it
// must run before the voices read at W.
void NaturalHarmony::trackInput (float x, float pitchHz) noexcept
{
    input.at (W) = x;
    pitchRing.at (W) = pitchHz;

    const auto voicedNow = pitchHz >= voicedFloor;
    // An onset counts only after at least 40 ms without pitch, so short dropouts inside a phrase
    // do not draw new lags and gains.
    if (voicedNow && unvoicedRun >= holdLen)
        humaniseOnset();
    if (onsetCountdown > 0)
        --onsetCountdown;
    unvoicedRun = voicedNow ? 0 : std::min (unvoicedRun + 1, holdLen);

    const auto magnitude = (double) std::abs (x);
    envelope += (magnitude > envelope ? envelopeAttack : envelopeRelease) * (magnitude - envelope);
    const auto crossed = (x >= 0.0f) != (lastInput >= 0.0f);
    // A running average of sign changes per sample; times sampleRate it is crossings per second,
    // high for hissing sounds.
    crossingRate += crossingSmoothing * ((crossed ? 1.0 : 0.0) - crossingRate);
    crossingRing.at (W) = (float) crossingRate;
    lastInput = x;

    // The held pitch survives a gap in two stages. It stays for 40 ms unconditionally, then for up
    // to 160 ms more while the input has fewer than 6000 crossings per second and its envelope
    // exceeds a quarter of the last voiced level. After that it is dropped until a voiced sample
    // arrives.
    if (voicedNow)
    {
        heldPitch = pitchHz;
        holdCountdown = holdLen;
        hangCountdown = hangLen;
        voicedEnvelope = envelope;
    }
    else if (holdCountdown > 0)
    {
        --holdCountdown;
    }
    else if (hangCountdown > 0 && heldPitch >= voicedFloor && crossingRate * sampleRate < 6000.0 &&
             envelope > 0.25 * voicedEnvelope)
    {
        --hangCountdown;
    }
    else
    {
        hangCountdown = 0;
        heldPitch = 0.0f;
    }
    heldRing.at (W) = heldPitch;

    if (heldPitch >= voicedFloor)
    {
        if (!isExactlyZero (heldPitch - heldNotePitch))
        {
            heldNote = noteOf (heldPitch); // the pitch stays for whole analysis blocks
            heldNotePitch = heldPitch;
        }
        sungNote = sungNote < 0.0 ? heldNote : sungNote + noteSmoothing * (heldNote - sungNote);
        // The smoothed note may trail the held one by 0.35 semitones at most: when the singer
        // jumps from 60 to 62, it moves to 61.65 at once and glides from there.
        sungNote = std::clamp (sungNote, heldNote - 0.35, heldNote + 0.35);
    }
    else
    {
        sungNote = -1.0;
    }
    // Holds -1 where no note is held; pitchRatio tests for a positive value before using it.
    sungRing.at (W) = (float) sungNote;
}

void NaturalHarmony::humaniseOnset() noexcept
{
    onsetCountdown = (int) (0.015 * sampleRate);
    // The counter restarts at 0 in reset, so the same input and settings draw the same random
    // values again.
    const auto onset = ++onsetCounter;
    const auto natural = std::clamp (singing.singer, Singer::classic, Singer::synthetic) == Singer::natural;

    for (int k = 0; k < numVoices; ++k)
    {
        auto& v = voiceState[(size_t) k];
        if (!natural)
        {
            v.randomLag = 0.0f;
            v.randomGain = 1.0f;
            continue;
        }
        const auto salt = (std::uint32_t) k * 0x85EBCA77u;
        // Up to 45 ms of extra lag at full expression, drawn separately for each voice through the
        // salt.
        v.randomLag = (float) (onsetRandom (onset, 0xC1CF3FC3u + salt) * sampleRate * 0.045 * chunk.expr);
        // The draw maps to -2 to +2 dB at full expression: 0.75 gives 1 dB, a factor of about
        // 1.12.
        v.randomGain =
            (float) std::pow (10.0, (2.0 * onsetRandom (onset, 0x09BB258Eu + salt) - 1.0) * 2.0 * chunk.expr / 20.0);
    }
}

void NaturalHarmony::targetVoice (int k, float shift, bool wanted, double sung) noexcept
{
    auto& v = voiceState[(size_t) k];
    // With no sung note the target stays put, so a voice carries its last note through the gap.
    if (wanted && sung >= 0.0)
    {
        v.target = (float) (shift + sung);
        // lastTarget moves only here, so a slow drift adds up until it passes half a semitone and
        // counts as a new note. changeTime delays the natural singer's vibrato.
        if (std::abs (v.target - v.lastTarget) > 0.5f)
        {
            v.lastTarget = v.target;
            v.changeTime = W;
        }
    }
    // For 15 ms after an onset the voices jump to their notes without gliding, and an unwanted
    // voice is cut without a fade.
    if (onsetCountdown > 0)
    {
        v.current = v.target;
        if (!wanted)
            v.gate = 0.0f;
    }
    followToward (v.gate, wanted ? 1.0f : 0.0f, chunk.gate);
}

bool NaturalHarmony::activate (int k) noexcept
{
    auto& v = voiceState[(size_t) k];

    // Stopping waits for the gate to fade, so switching a voice off does not cut its sound short.
    if (!voices[(size_t) k].on && v.gate < silentGate)
    {
        if (v.active)
        {
            clearAhead (k);
            outputs.stopVoice (k);
            v.active = false;
        }
        return false;
    }

    if (!v.active)
    {
        // The output ring may still hold grains from the voice's earlier run. With nextGrain at W
        // and period 0, grainDue is true at once and the first grain is laid in this same sample.
        clearAhead (k);
        v.nextGrain = (double) W;
        v.anchor = (double) (W - latency);
        v.period = 0.0;
        v.current = v.target;
        v.previousVoiced = false;
        outputs.startVoice (k);
        v.active = true;
    }
    // At this level the jump is hardly heard, and the voice fades in on its note instead of
    // sliding to it.
    if (v.gate < 0.02f)
        v.current = v.target;
    return true;
}

void NaturalHarmony::clearAhead (int k) noexcept
{
    // A grain is laid about one period before its centre and reaches about one period past it, so
    // two periods at the lowest voiced pitch, plus a margin, cover what may lie ahead.
    for (auto t = W; t <= W + latency + 16; ++t)
    {
        auto* cell = outputs.cellOf (k, t);
        cell[0] = cell[GrainOutputs::weightOffset] = 0.0f;
    }
}

// The period of the input around centre, from the grid of measured periods: interpolated between the
// two grid cells around it, or the latest cell that the input already covers.
double NaturalHarmony::audioPeriod (double centre, double guess) noexcept
{
    const auto latest = PeriodMeter::latestCentre (guess, W) / kPeriodGrid;
    // Cells are 128 samples apart: a centre of 1000 is position 7.8125, so cell 7 is blended with
    // 0.8125 of the way to cell 8. Positions past the newest measurable cell are pulled back to
    // it.
    const auto position = std::min (centre / kPeriodGrid, std::floor (latest));
    const auto cell = (std::int64_t) std::floor (position);
    const auto here = gridPeriod (cell, guess);
    if ((double) cell + 1.0 > latest)
        return here;
    const auto next = gridPeriod (cell + 1, guess);
    // Zero or less means no period was found. One good neighbour is enough; with none, the caller
    // gets a value that is not positive and uses its own guess.
    if (here <= 0.0 || next <= 0.0)
        return here > 0.0 ? here : next;
    return here + (position - (double) cell) * (next - here);
}

double NaturalHarmony::gridPeriod (std::int64_t cell, double guess) noexcept
{
    // A direct-mapped cache whose size must stay a power of two for the mask. Cells 256 apart
    // share an entry, told apart by the stored cell number. A guess more than 12 percent off
    // measures again, so a period found for another pitch is not reused.
    auto& entry = measuredPeriods[(size_t) (cell & (std::int64_t) (measuredPeriods.size() - 1))];
    if (entry.cell != cell || std::abs (entry.guess / guess - 1.0) > 0.12)
    {
        entry.cell = cell;
        entry.guess = guess;
        entry.period = periodMeter.measure (input, nullptr, (double) (cell * kPeriodGrid), guess, W);
    }
    return entry.period;
}

double NaturalHarmony::lagOf (int k, const Voice& v) const noexcept
{
    const auto& settings = voices[(size_t) k];
    const auto phase = 1.7 * k + (1.0 + 0.23 * k) * 0.34 * pi * v.nextGrain / sampleRate;
    // Up to 1.2 ms either way at drift 100, at 0.17 Hz for voice 0 and faster for higher voices.
    // It can make the sum negative, which layGrains clamps to 0.
    const auto wobble = std::sin (phase) * settings.drift / 100.0 * 0.0012 * sampleRate;
    const auto base = chunk.baseLag[(size_t) k];

    switch (std::clamp (singing.singer, Singer::classic, Singer::synthetic))
    {
    case Singer::classic:
        return base + wobble;
    case Singer::natural:
        return v.randomLag + base * (1.0 - 0.5 * chunk.sep) + kLagMs[(size_t) k] * chunk.sep * 0.001 * sampleRate +
               wobble;
    case Singer::studio:
        return 0.35 * base;
    default:
        return 0.0;
    }
}

double NaturalHarmony::formantOf (int k, Voice& v) const noexcept
{
    const auto id = kFmtId[(size_t) k];
    double offset = 0.0;
    switch (std::clamp (singing.singer, Singer::classic, Singer::synthetic))
    {
    case Singer::natural:
        offset = 1.8 * chunk.sep * id;
        break;
    case Singer::studio:
        offset = 0.7 * chunk.sep * id;
        break;
    case Singer::synthetic:
        // Odd voices go up and even voices down. At full separation voice 0 gets -5 * (0.6 + 0.4 *
        // 0.9) = -4.8 semitones, before the slow sway that expression adds.
        offset = (isOdd (k) ? 5.0 : -5.0) * chunk.sep * (0.6 + 0.4 * std::abs (id)) +
                 2.0 * chunk.expr * std::sin (2.0 * pi * (0.35 + 0.11 * k) * v.nextGrain / sampleRate + k);
        break;
    default:
        break;
    }
    const auto semitones = std::clamp (voices[(size_t) k].formant + offset, -7.0, 7.0);
    if (!v.formantKnown ||
        std::bit_cast<std::uint64_t> (semitones) != std::bit_cast<std::uint64_t> (v.formantSemitones))
    {
        v.formantKnown = true; // mostly the same from grain to grain
        v.formantSemitones = semitones;
        v.formantRatio = std::exp2 (semitones / 12.0);
    }
    return v.formantRatio;
}

double NaturalHarmony::pitchRatio (int k, const Voice& v, bool voiced, double f, float sungAtLookAhead) const noexcept
{
    const auto& settings = voices[(size_t) k];
    const auto singer = std::clamp (singing.singer, Singer::classic, Singer::synthetic);
    const auto phase = 1.7 * k + (1.0 + 0.23 * k) * 0.34 * pi * v.nextGrain / sampleRate;

    // Detune is split between odd and even voices: 10 puts them at +5 and -5 cents. Drift adds a
    // slow sway of up to 5 cents.
    auto cents =
        (isOdd (k) ? settings.detune : -settings.detune) * 0.5 + std::sin (1.37 * phase) * settings.drift / 100.0 * 5.0;
    double shift = 0.0, vibrato = 0.0;

    if (voiced && v.current > 1.0f && sungAtLookAhead > 0.0f)
    {
        // Shifting by the distance from the smoothed note lets the singer's own pitch movement
        // through. With current 64, the smoothed note at 60 and the input at 60.3, a shift of 4
        // sounds at 64.3; the synthetic singer takes off the 0.3 and sounds at 64.
        shift = v.current - sungAtLookAhead;
        const auto deviation = noteOf (f) - sungAtLookAhead;
        if (singer == Singer::synthetic)
        {
            shift -= deviation;
        }
        else if (singer == Singer::natural)
        {
            shift -= (1.0 - kVibK[(size_t) k]) * chunk.sep * deviation;
            const auto sinceChange = (double) (W - v.changeTime) / sampleRate;
            // Vibrato waits 0.25 s after a note change and is full at 0.6 s, 6 to 24 cents deep at
            // full separation depending on expression.
            vibrato = chunk.sep * (6.0 + 18.0 * chunk.expr) * std::clamp ((sinceChange - 0.25) / 0.35, 0.0, 1.0) *
                      std::sin (2.1 * k + 2.0 * pi * kVibHz[(size_t) k] * v.nextGrain / sampleRate);
        }
    }

    if (singer != Singer::classic)
    {
        const auto keep = singer == Singer::studio ? 0.5 : singer == Singer::synthetic ? 0.0 : 1.0;
        cents = cents * keep + vibrato;
    }
    return std::exp2 ((cents / 100.0 + shift) / 12.0);
}

void NaturalHarmony::layGrains (int k) noexcept
{
    auto& v = voiceState[(size_t) k];
    const auto now = (double) W;
    const auto singer = std::clamp (singing.singer, Singer::classic, Singer::synthetic);

    for (int g = 0; g < maxGrainsPerSample && grainDue (v); ++g)
    {
        // Where in the input the grain is taken: behind its output time by the latency and the lag,
        // at a whole number of input periods after the last grain while the voice stays voiced.
        v.lag = std::clamp (lagOf (k, v), 0.0, (double) maxLag);
        v.wholeLag = (std::int64_t) v.lag;
        auto centre = v.nextGrain - latency - v.lag;
        // The pitch is read up to 40 ms later than the grain's centre, but not beyond W. The sung
        // note is later read at the same point, so the two describe the same moment.
        const auto lookAhead = std::min (std::min ((std::int64_t) std::floor (centre), W) + holdLen, W);
        auto f = (double) heldRing.at (lookAhead);
        const auto voiced = f >= voicedFloor && f <= 1000.0;
        if (voiced)
            if (const auto measured = audioPeriod (centre, sampleRate / f); measured > 0.0)
                f = sampleRate / measured;
        // Unvoiced input has no period to follow, so its grains are spaced at a fixed 1/150 s, 320
        // samples at 48 kHz, and are not shifted in pitch.
        const auto period = voiced ? sampleRate / f : sampleRate / 150.0;
        if (voiced && v.previousVoiced)
        {
            // Whole periods of the voice between the two grains, at the period it had between them.
            auto step = audioPeriod (0.5 * (centre + v.anchor), period);
            if (step <= 0.0)
                step = period;
            // With the last centre at 1000, a step of 200 and a wanted centre of 1290, 1.45 rounds
            // to 1 and the grain is taken at 1200. Zero is valid: a raised voice takes the same
            // input period twice.
            const auto periods = std::round ((centre - v.anchor) / step);
            if (periods >= 0.0 && periods < 64.0)
                centre = v.anchor + periods * step;
        }
        else if (voiced)
        {
            // A voiced stretch starts with a grain centred on a pulse of the voice; its output time moves
            // with it, so that the following grains find the next pulses a whole period on.
            const auto pulse = periodMeter.pulseNear (input, nullptr, centre, period, W);
            v.nextGrain += pulse - centre;
            centre = pulse;
        }

        // The grain never reads past the newest input sample.
        const auto ratio = formantOf (k, v);
        const auto latest = (now - 1.0) - std::floor (period) * ratio;
        // A voiced grain steps back by whole periods to stay in phase with the one before: 250
        // samples too late at a period of 200 moves it back 400.
        if (centre > latest)
            centre = voiced ? centre - std::ceil ((centre - latest) / period) * period : latest;

        const auto q = pitchRatio (k, v, voiced, f, sungRing.at (lookAhead));
        const auto outputPeriod = voiced ? std::max (period / q, 16.0) : period;
        // Raised the grains overlap more than two-fold and cancel what they share (a pure tone an
        // octave up, all of it): they are two output periods long then.
        layGrain (k, centre, std::min (period, outputPeriod), ratio);

        // The glide advances by the time the grain covers, so its speed does not depend on how
        // closely the grains follow each other.
        v.current += (float) (1.0 - std::exp (-glide * outputPeriod)) * (v.target - v.current);
        v.grainGain =
            singer == Singer::natural
                ? (float) ((1.0 + 0.17 * chunk.expr *
                                      std::sin (0.9 * k + 2.0 * pi * (0.31 + 0.07 * k) * v.nextGrain / sampleRate)) *
                           v.randomGain)
                : 1.0f;
        // Advanced only now, because the lag, formant, pitch and gain movements and layGrain all
        // use this grain's own time. anchor takes the final centre, after alignment and stepping
        // back.
        v.nextGrain += outputPeriod;
        v.anchor = centre;
        v.previousVoiced = voiced;
        v.period = period;
    }
}

void NaturalHarmony::layGrain (int k, double centre, double half, double ratio) noexcept
{
    const auto& v = voiceState[(size_t) k];
    const auto t0 = (std::int64_t) std::floor (v.nextGrain);
    // Cells before W have already been played, so a grain that is laid late loses its beginning.
    const auto first = std::max ((std::int64_t) std::ceil (-half), W - t0);
    const auto last = (std::int64_t) std::floor (half);
    if (first > last)
        return;

    // Raised-cosine window 0.5 (1 + cos(pi m / half)), stepped by rotation.
    const auto step = pi / half;
    // Rotating the pair by a fixed angle needs sine and cosine only at the start of a grain, not
    // for each sample.
    const auto stepCos = std::cos (step), stepSin = std::sin (step);
    auto c = std::cos ((double) first * step), s = std::sin ((double) first * step);

    const auto newest = (double) W;
    const auto* in = input.data();
    auto* cells = outputs.voiceCells (k);
    const auto mask = (std::int64_t) input.mask();
    const auto cellMask = outputs.ringMask();

    for (auto m = first; m <= last; ++m)
    {
        const auto w = (float) (0.5 * (1.0 + c));
        if (w > 0.0f)
        {
            const auto x = std::min (newest, centre + (double) m * ratio);
            // The cast rounds toward zero, so negative positions need one more step down: -2.3
            // gives -2, then -3 with fraction 0.7.
            auto base = (std::int64_t) x;
            if ((double) base > x)
                --base;
            const auto fraction = (float) (x - (double) base);
            const auto a = in[base & mask];
            const auto b = in[(base + 1) & mask];
            auto* cell = cells + GrainOutputs::cellStride * ((t0 + m) & cellMask);
            cell[0] += (a + fraction * (b - a)) * w;
            // The window weights add up beside the signal, giving the total overlap at each output
            // sample.
            cell[GrainOutputs::weightOffset] += w;
        }
        const auto nextC = c * stepCos - s * stepSin;
        s = s * stepCos + c * stepSin;
        c = nextC;
    }
}

void NaturalHarmony::balance (float& x, float& state) const noexcept
{
    state += (float) balanceCoefficient * (x - state);
    if (std::abs (state) < 1.0e-15f)
        state = 0.0f;
    // state is the part below about 3500 Hz. The rest is lowered by 3 dB and then everything by 8
    // dB, so lows are scaled by 0.398 and highs by about 0.28.
    x = ((x - state) * 0.708f + state) * 0.398f;
}

void NaturalHarmony::repair() noexcept
{
    // These trackers feed back into themselves, so a non-finite value would never decay; they
    // restart from 0.
    if (!std::isfinite (envelope) || !std::isfinite (voicedEnvelope))
        envelope = voicedEnvelope = 0.0;
    if (!std::isfinite (crossingRate))
        crossingRate = 0.0;

    for (int k = 0; k < numVoices; ++k)
    {
        auto& v = voiceState[(size_t) k];
        const auto finiteState = std::isfinite (v.nextGrain) && std::isfinite (v.anchor) && std::isfinite (v.period) &&
                                 std::isfinite (v.current) && std::isfinite (v.target) && std::isfinite (v.gate) &&
                                 std::isfinite (v.grainGain) && outputs.isFinite (k);
        // Clearing active makes activate run its full start again, with a fresh grain time, anchor
        // and cleared cells. The gate restarts at 0, so the voice fades back in.
        if (!finiteState)
        {
            // Start the voice afresh at its next activation.
            v.active = false;
            v.current = v.target = v.lastTarget = 0.0f;
            v.gate = 0.0f;
            v.grainGain = 1.0f;
            v.nextGrain = v.anchor = v.period = 0.0;
            outputs.restartVoice (k);
        }
    }
}

void NaturalHarmony::delayByLatency (float* left, float* right, int n) noexcept
{
    // render has already moved W on by n, so the chunk's first sample was at W - n. Running this
    // twice for one chunk would overwrite the stored lead with delayed signal.
    const auto start = W - n;
    for (int i = 0; i < n; ++i)
    {
        const auto t = start + i;
        const auto filled = t - latency >= 0;
        const auto delayedLeft = filled ? leadLeft.at (t - latency) : 0.0f;
        const auto delayedRight = filled ? leadRight.at (t - latency) : 0.0f;
        leadLeft.at (t) = left[i];
        leadRight.at (t) = right[i];
        left[i] = delayedLeft;
        right[i] = delayedRight;
    }
}

void NaturalHarmony::readAlignedPitch (float* out, int n) const noexcept
{
    const auto start = W - n;
    for (int i = 0; i < n; ++i)
    {
        const auto t = start + i - latency;
        // Times before the first input sample read as 0, which means unvoiced.
        out[i] = t >= 0 ? pitchRing.at (t) : 0.0f;
    }
}
} // namespace ostrel
