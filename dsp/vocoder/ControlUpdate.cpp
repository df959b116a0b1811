/*
 * Derives the values that the engine refreshes at control rate from its parameters: key chord
 * tones, a tuning hash, the carriers in use, voice gains, filter designs and envelope
 * coefficients. Most functions here are pure; CarrierFilters keeps filter states and remembers the
 * era of its sibilance design, and setEnvelopeCoefficients writes into the band bank, whose
 * frequencies must be set first.
 */
#include "dsp/vocoder/ControlUpdate.h"

#include "dsp/core/DspMath.h"
#include "dsp/core/PitchClass.h"
#include "dsp/vocoder/EngineChoices.h"
#include "dsp/vocoder/EngineParamLimits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel
{

std::array<int, 4> keyChordTones (int root, int scale) noexcept
{
    std::array<int, 4> tones{};
    const auto& chord = kKeyChord[(size_t) std::clamp (scale, 0, (int) kKeyChord.size() - 1)];
    // Root 9 in scale 1 gives 9, 1, 4, 8.
    for (size_t k = 0; k < tones.size(); ++k)
        tones[k] = pitchClass (root + chord[k]);
    return tones;
}

std::uint64_t chordBankHash (float detuneCents, int voicingChoice, int chord, int root) noexcept
{
    // Root takes bits 0 to 3, chord 4 to 7, voicing 8 and 9, detune the rest, so root and chord
    // must stay below 16. Detune counts in whole cents: a change that rounds to the same cent does
    // not retune.
    return ((std::uint64_t) std::lround (detuneCents) << 10) | ((std::uint64_t) voicingChoice << 8) |
           ((std::uint64_t) chord << 4) | (std::uint64_t) root;
}

LaneUse laneUseOf (const EngineParams& p) noexcept
{
    LaneUse use;
    use.freezeFromMidi = p.freeze && p.padMode;
    for (int lane = 0; lane < EngineParams::numLanes; ++lane)
        use.carriers |= 1u << used::carrier (p, lane);

    use.chordsNeeded = use.uses (carrier::pad) || use.uses (carrier::sawChoir) || use.uses (carrier::songChords);
    // Whisper, robot and MIDI freeze replace the lane mix in carrierSample, so the harmony saws
    // need not run there.
    use.harmonyCarrierOn =
        use.uses (carrier::harmony) && p.era != era::whisper && p.era != era::robot && !use.freezeFromMidi;
    use.midiKeysNeeded = use.uses (carrier::midiKeys) || use.freezeFromMidi;
    return use;
}

VoiceGains voiceGainsOf (const EngineParams& p) noexcept
{
    VoiceGains gains;
    for (size_t v = 0; v < (size_t) EngineParams::numVoices; ++v)
    {
        const auto& voice = p.voices[v];
        if (!voice.on)
            continue;
        // Pan -100..100 maps to 0..pi/2. A centred voice at level 80 gets 0.8 x 0.707 = 0.566 on
        // each side.
        const auto angle = (std::clamp (voice.pan, -100.0f, 100.0f) / 100.0 + 1.0) * std::numbers::pi / 4.0;
        gains.left[v] = (float) (voice.level / 100.0 * std::cos (angle));
        gains.right[v] = (float) (voice.level / 100.0 * std::sin (angle));
        ++gains.voicesOn;
    }
    return gains;
}

void CarrierFilters::update (const EngineParams& p, double sampleRate) noexcept
{
    pad.setLowPass (700.0 + 30.0 * p.bright, sampleRate, 0.8);
    song.setLowPass (2000.0 + 140.0 * p.bright, sampleRate, 0.7);

    if (p.bwidth < 99.5f)
    {
        // Exponential from 1 kHz at 0 to 20 kHz at 100; 50 gives about 4.5 kHz.
        bandwidthL.setLowPass (1000.0 * std::pow (20.0, p.bwidth / 100.0), sampleRate, 0.7071);
        bandwidthR.copyCoefficientsFrom (bandwidthL);
    }

    if (p.era != sibilanceEra)
    {
        sibilanceEra = p.era;
        const auto cutoff = p.era == era::talkbox || p.era == era::whisper ? 2500.0 : 4500.0;
        sibilance[0].setHighPass (cutoff, sampleRate, 0.7071);
        sibilance[1].copyCoefficientsFrom (sibilance[0]);
    }
}

void CarrierFilters::clearStates() noexcept
{
    for (auto* filter : {&pad, &song, &bandwidthL, &bandwidthR, &sibilance[0], &sibilance[1]})
        filter->clear();
}

void setEnvelopeCoefficients (BandBank& bands, int b, double sampleRate, float releaseMs, int eraChoice) noexcept
{
    const auto i = (size_t) b;
    const double f = bands.freq[i];
    const double r = eraChoice == era::talkbox ? std::min (releaseMs, 35.0f) : releaseMs;
    // Times are in seconds and never shorter than a set number of periods, so low bands do not
    // follow their own waveform. At 200 Hz the attack is 7.5 ms; a 60 ms release gives max (15,
    // 30) = 30 ms.
    bands.attack[i] = (float) onePole (std::max (1.5 / f, 0.001), sampleRate);
    bands.release[i] = (float) onePole (std::max (3.0 / f, r * 0.0005), sampleRate);
    bands.rmsCoef[i] = (float) onePole (std::max (0.8 / f, 0.0015), sampleRate);
}

} // namespace ostrel
