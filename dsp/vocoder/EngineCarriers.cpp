// The engine's carriers: chord banks, harmony voices, MIDI keys, noise, drums and lane samples, mixed
// per sample by the lanes' class gates into one carrier for the band synthesis.
#include "dsp/vocoder/OstrelEngine.h"

#include "dsp/vocoder/EngineChoices.h"
#include "dsp/vocoder/EngineParamLimits.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{
namespace
{
// The bank's saws at 0.5 / sqrt (active) each; root is that square root, taken once per call.
float bankSum (ChordBank& bank, int active, float root) noexcept
{
    float sum = 0.0f;
    for (int i = 0; i < active; ++i)
        sum += bank[(size_t) i].next();
    // Detuned saws add up roughly with the square root of their number, so dividing by it keeps
    // the loudness similar across chord sizes. The caller keeps root at 1 or more, so an empty
    // bank yields 0 instead of 0 / 0.
    return sum * 0.5f / root;
}

bool isDrum (int carrierChoice) noexcept
{
    return carrierChoice == carrier::kick || carrierChoice == carrier::click || carrierChoice == carrier::snare;
}
} // namespace

// These designs depend on the sample rate alone, so they are made here and not in the control
// update. The hi-hat runs two equal high-passes in series for a steeper slope.
void OstrelEngine::prepareCarriers() noexcept
{
    hiHatFilters[0].setHighPass (7000.0, sampleRate, 0.7071);
    hiHatFilters[1].copyCoefficientsFrom (hiHatFilters[0]);
    shakerFilter.setBandPass (5200.0, sampleRate, 1.2);
}

// A lane's trigger acts by its carrier: drums start, a lane sample plays again from its start.
void OstrelEngine::triggerLanes (const EngineParams& params) noexcept
{
    for (int lane = 0; lane < numLanes; ++lane)
    {
        if (! analysis.classes.fired[(size_t) lane])
            continue;
        const int choice = used::carrier (params, lane);
        // Samples belong to a lane, drums to the whole engine: two lanes set to the kick restart
        // the same voice.
        if (choice == carrier::laneSample)
            laneSamples.trigger (lane);
        else
            drums.trigger (choice);
    }
}

void OstrelEngine::publishMidiHeld() noexcept
{
    // A slot whose key is released but still fading is not counted.
    published.midiHeld.store ((int) std::count_if (midiKeys.begin(), midiKeys.end(),
                                                   [] (const MidiKey& key) { return key.note >= 0 && key.held; }));
}

// The MIDI key slots: each level follows its velocity while held (5 ms) and falls when released (350 ms).
float OstrelEngine::midiKeysSample (float& gate) noexcept
{
    float sum = 0.0f, loudest = 0.0f;
    for (auto& key : midiKeys)
    {
        if (key.note < 0)
            continue;
        // A released slot keeps its note here and only fades, so its tail goes on sounding.
        if (key.held)
            key.level += (key.velocity - key.level) * callConstants.k5ms;
        else
            key.level -= key.level * callConstants.k350ms;
        // Below this level the oscillators rest, while the level itself goes on falling.
        if (key.level > 1e-4f)
            sum += (BlepSaw::step (key.phase1, key.increment1) + BlepSaw::step (key.phase2, key.increment2)) * 0.25f
                 * key.level;
        loudest = std::max (loudest, key.level);
    }
    // A single key settled at velocity 0.8 gives a gate of 1.2.
    gate = 1.5f * loudest;
    return sum;
}

CarrierFrame OstrelEngine::carrierSample (const EngineParams& params) noexcept
{
    CarrierFrame out;
    const float w = noise.next();
    out.noise = w;

    // One value per carrier and sample. Lanes that share a carrier read the same entry, so its
    // oscillators, filters and envelopes advance once however many lanes use it. Entries of unused
    // carriers stay 0.
    std::array<float, used::numCarriers> value {};
    const auto uses = [this] (int choice) { return laneUse.uses (choice); };

    if (laneUse.chordsNeeded)
    {
        const float key = bankSum (keyBank, keyBankActive, keyBankRoot);
        // Without a song chord to follow, "Song chords" plays the key chord and the blend is 0.
        // With one, a blend of 25 mixes 0.75 key and 0.25 song.
        float song = key, b = 0.0f;
        if (chordFollowed())
        {
            song = bankSum (songBank, songBankActive, songBankRoot);
            b = params.blend / 100.0f;
        }
        const float mix = (1.0f - b) * key + b * song;
        if (uses (carrier::pad))
            value[carrier::pad] = 1.6f * carrierFilters.pad.process (mix);
        value[carrier::sawChoir] = mix;
        if (uses (carrier::songChords))
            value[carrier::songChords] = carrierFilters.song.process (song);
    }

    float harmonyL = 0.0f, harmonyR = 0.0f;
    // The voice count is a divisor below, so it must not be 0. Four voices are scaled by 0.5 / 2 =
    // 0.25 each.
    if (laneUse.harmonyCarrierOn && voiceGains.voicesOn > 0)
    {
        const float scale = 0.5f / std::sqrt ((float) voiceGains.voicesOn);
        for (size_t v = 0; v < (size_t) numVoices; ++v)
        {
            if (! params.voices[v].on)
                continue;
            auto& voice = harmony.voices[v];
            const float x = (voice.saw1.next() + voice.saw2.next()) * scale * voice.amp;
            harmonyL += x * voiceGains.left[v];
            harmonyR += x * voiceGains.right[v];
        }
    }

    // Also fills out.midiGate, which otherwise stays 0.
    if (laneUse.midiKeysNeeded)
        value[carrier::midiKeys] = midiKeysSample (out.midiGate);
    if (uses (carrier::noise))
        value[carrier::noise] = 0.5f * w;
    if (uses (carrier::hiHat))
        value[carrier::hiHat] = 1.3f * hiHatFilters[1].process (hiHatFilters[0].process (w));
    if (uses (carrier::shaker))
        value[carrier::shaker] = 1.5f * shakerFilter.process (w);
    if (uses (carrier::kick))
        value[carrier::kick] = drums.kick (sampleRate);
    if (uses (carrier::click))
        value[carrier::click] = drums.click (w);
    if (uses (carrier::snare))
        value[carrier::snare] = drums.snare (w, sampleRate);

    const auto& gate = analysis.classes.laneGate;
    float mixL = 0.0f, mixR = 0.0f;
    for (int lane = 0; lane < numLanes; ++lane)
    {
        const int choice = used::carrier (params, lane);
        if (choice == carrier::muted)
            continue;
        const float level = params.level[lane] / 100.0f;
        // The harmony and lane sample entries of the table are never filled; the branches below
        // supply those signals.
        float left = value[(size_t) choice], right = left;
        if (choice == carrier::harmony)
        {
            left = harmonyL;
            right = harmonyR;
        }
        else if (choice == carrier::laneSample)
        {
            left = right = laneSamples.play (lane, sampleRate);
            // The direct path takes the lane's level but not its gate, so a sample or drum rings
            // out after the gate has closed. The carrier mix below uses both.
            out.direct += 0.5f * left * level;
        }
        else if (isDrum (choice))
        {
            out.direct += 0.35f * left * level;
        }

        // A gate of 0.5 at level 80 weighs 0.4.
        const float weight = gate[(size_t) lane] * level;
        out.gateSum += weight;
        mixL += weight * left;
        mixR += weight * right;
    }

    // Tested before the eras, so MIDI freeze wins over whisper and robot. The gate sum is forced
    // to 1 because the lanes no longer decide when the carrier sounds.
    if (laneUse.freezeFromMidi)
    {
        mixL = mixR = value[carrier::midiKeys];
        out.gateSum = 1.0f;
        out.direct = 0.0f;
    }
    else if (params.era == era::whisper)
    {
        // Only the signal is replaced: gateSum still comes from the lanes, so their gates and
        // levels keep their effect. The same holds for robot, which also keeps the direct drums
        // and samples.
        mixL = mixR = 0.5f * w;
        out.direct = 0.0f;
    }
    else if (params.era == era::robot)
    {
        mixL = mixR = 0.45f * droneSaw.next();
    }

    out.stereo = laneUse.harmonyCarrierOn;
    out.left = mixL;
    // Only the harmony carrier has differing sides; without it the left mix serves both.
    out.right = out.stereo ? mixR : mixL;
    return out;
}

} // namespace ostrel
