// The engine's control-rate work: the control update at the top of every call and the control tick
// every 32 samples.
#include "dsp/vocoder/OstrelEngine.h"

#include "dsp/analysis/ChordTypes.h"
#include "dsp/core/PitchClass.h"
#include "dsp/vocoder/EngineChoices.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrel
{

// The band plan inputs, the bank hashes and the sibilance era do not include the sample rate.
// Invalidating them makes the next control update redesign everything for the current one.
void OstrelEngine::prepareControl() noexcept
{
    bandPlanValid = false;
    keyBankHash = songBankHash = ~std::uint64_t{};
    carrierFilters.sibilanceEra = -1;
}

void OstrelEngine::resetControl() noexcept
{
    harmony.reset();
    harmonyOut = {};
    // -1 stands for no note.
    for (auto& note : published.voiceNote)
        note.store (-1);
    controlCounter = 0;
    bandGains.reset();
}

// A negative root means no chord. Tuning, the per-sample mix and the harmony inputs share this
// test, so they agree on when the song leads.
bool OstrelEngine::chordFollowed() const noexcept
{
    return published.songPresent.load() && published.chordRoot.load() >= 0;
}

// Control update step 2: the band plan follows its inputs; while "Auto Key" has no key yet it is even.
void OstrelEngine::updateBandPlan (const EngineParams& params)
{
    const bool noKeyYet = params.keyAuto && published.keyState.load() == 0;
    // noKeyYet is part of the inputs, so the moment a key is found they differ and the even plan
    // gives way to the chosen mode.
    const auto inputs = BandPlanInputs::of (params, rootUse, scaleUse, noKeyYet);
    if (bandPlanValid && inputs == bandPlanInputs)
        return;

    bandPlanInputs = inputs;
    bandPlanValid = true;
    if (noKeyYet)
    {
        // Only the mode is overridden, on a copy; the other parameters still shape the even plan.
        auto even = params;
        even.bandMode = bandMode::classicEven;
        rebuildBands (even, rootUse, scaleUse);
    }
    else
    {
        rebuildBands (params, rootUse, scaleUse);
    }
}

void OstrelEngine::rebuildBands (const EngineParams& p, int root, int scale)
{
    const auto plan = planBandFrequencies (p, root, scale, sampleRate);
    // bandsInUse must still hold the old count here. Going from 24 to 32 bands, designBands then
    // knows that 24 to 31 are new and must start from silence.
    designBands (bands, bandsInUse, plan, p, sampleRate);
    bandsInUse = plan.count;

    // Frequencies are published before the count, so a reader that sees a larger count finds the
    // new entries already written.
    for (size_t i = 0; i < (size_t) plan.count; ++i)
        published.bandFreq[i].store (plan.freq[i]);
    published.bandCount.store (plan.count);
}

// Control update steps 3 to 9: chord banks, drone, filters and which carriers the lanes use.
void OstrelEngine::updateCarrierSetup (const EngineParams& params)
{
    const auto keyTones = keyChordTones (rootUse, scaleUse);
    const auto keyHash = chordBankHash (params.detune, params.voicing, scaleUse, rootUse);
    // Retuning is skipped while detune, voicing, scale and root stay the same.
    if (keyHash != keyBankHash)
    {
        keyBankHash = keyHash;
        setChordBank (keyBank, keyTones.data(), (int) keyTones.size(), rootUse, params.voicing, params.detune,
                      sampleRate, keyBankActive);
    }

    if (chordFollowed())
    {
        const int root = published.chordRoot.load();
        // The clamp keeps the table index valid for whatever type was published.
        const int type = std::clamp (published.chordType.load(), 0, (int) kChords.size() - 1);
        const auto& chord = kChords[(size_t) type];
        std::array<int, 4> tones{};
        // Chord table entries may hold four intervals at most, the size of tones.
        for (size_t i = 0; i < (size_t) chord.count; ++i)
            tones[i] = pitchClass (root + chord.intervals[i]);

        // The chord type takes the place that the scale has in the key bank's hash; each bank
        // compares with its own hash, so the two cannot be confused.
        const auto songHash = chordBankHash (params.detune, params.voicing, type, root);
        if (songHash != songBankHash)
        {
            songBankHash = songHash;
            setChordBank (songBank, tones.data(), chord.count, root, params.voicing, params.detune, sampleRate,
                          songBankActive);
        }
    }

    // Computed once here because bankSum divides by them every sample. The floor of 1 covers a
    // bank with no sounding saws, such as the song bank before its first chord.
    keyBankRoot = std::sqrt ((float) std::max (keyBankActive, 1));
    songBankRoot = std::sqrt ((float) std::max (songBankActive, 1));
    // Root 9 puts the robot drone on MIDI note 57.
    droneSaw.increment = noteIncrement (rootUse + 48, sampleRate);
    carrierFilters.update (params, sampleRate);
    laneUse = laneUseOf (params);
}

// Control update steps 10 and 11: harmony voice gains and the band envelope coefficients.
void OstrelEngine::updateControlGains (const EngineParams& params)
{
    voiceGains = voiceGainsOf (params);
    // Reads bands.freq and bandsInUse, so the band plan must be up to date first. Release and era
    // act here without a new plan.
    for (int b = 0; b < bandsInUse; ++b)
        setEnvelopeCoefficients (bands, b, sampleRate, params.release, params.era);
}

HarmonyInputs OstrelEngine::harmonyInputs() const noexcept
{
    HarmonyInputs in;
    in.heldPitchHz = published.heldPitchHz.load();
    in.freshPitch = analysis.pitch.freshPitch;
    in.keyKnown = published.keyState.load() != 0;
    in.rootUse = rootUse;
    in.scaleUse = scaleUse;
    in.provRoot = published.provRoot.load();
    in.provMinor = published.provMinor.load() != 0;
    in.uncertainMask = analysis.key.uncertainMask;
    in.chordFollowed = chordFollowed();
    in.chordRoot = published.chordRoot.load();
    in.chordType = published.chordType.load();
    in.chordConf = published.chordConf.load();
    // Empty slots and released keys that are still fading both become -1, so the harmony follows
    // only keys that are down.
    for (size_t i = 0; i < midiKeys.size(); ++i)
        in.heldMidiNotes[i] = midiKeys[i].note >= 0 && midiKeys[i].held ? midiKeys[i].note : -1;
    return in;
}

// Every 32 samples: the sequencer step, band drift, the harmony voices' notes and the band gains.
void OstrelEngine::controlTick (const EngineParams& params)
{
    // One step value serves the whole tick: it is published here and drives the band gains at the
    // end.
    const int step = sequencerStep (params, position);
    published.seqStep.store (step);
    // Drift applies to these two eras only, and amounts up to 0.5 count as off.
    if ((params.era == era::analogBank || params.era == era::retro78) && params.drift > 0.5f)
        driftBands (bands, bandsInUse, params.drift, sampleRate);

    harmony.tick (harmonyInputs(), params, sampleRate, harmonyOut);

    published.harmSrc.store (harmonyOut.harmSrc);
    for (size_t v = 0; v < (size_t) numVoices; ++v)
    {
        published.voiceNote[v].store (harmonyOut.note[v]);
        voiceShift[v] = harmonyOut.shift[v];
        voiceActive[v] = harmonyOut.active[v];
        // NaN marks a silent voice, so any number found here is the shift of an active one.
        shiftsOut[v] = voiceActive[v] ? voiceShift[v] : std::numeric_limits<float>::quiet_NaN();
    }
    // Cleared only after harmony.tick has received the flag through harmonyInputs(). Clearing it
    // earlier would hide a new pitch from the voices; leaving it set would present the same pitch
    // as new on the next tick.
    analysis.pitch.freshPitch = false;

    updateBandGains (params, step);
}

void OstrelEngine::updateBandGains (const EngineParams& params, int step)
{
    const auto& classes = analysis.classes;
    BandGainInputs in;
    in.step = step;
    // Sibilants and plosives count together as consonant, from the smoothed class values; the
    // vowel part uses the lane gate instead.
    in.consonant = classes.smoothed[classSibilant] + classes.smoothed[classPlosive];
    in.vowelGate = classes.laneGate[classVowel];
    in.tempo = callConstants.tempo;
    in.sampleRate = sampleRate;
    bandGains.tick (bands, bandsInUse, params, grid, in);

    // Published after the tick, so the levels shown are those of the current step.
    for (int b = 0; b < bandsInUse; ++b)
        published.bandLevel[(size_t) b].store (bands.controlGain[b]);
}

} // namespace ostrel
