// The second half of a chunk: the lead meets the engine output and the natural harmonies, both effect
// chains run, and the result is level-matched, mixed with the dry input, limited and guarded.
#include "plugin/audio/AudioPath.h"
#include "plugin/audio/Crossfade.h"
#include "plugin/audio/GainLaw.h"

#include <cmath>

namespace
{
// The comparison is exact, so even a tiny reverb tail counts as signal. An empty range counts as
// zero.
bool allZero (const std::vector<float>& samples, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        if (! juce::exactlyEqual (samples[(size_t) i], 0.0f))
            return false;
    return true;
}
} // namespace

// The buffers change roles along the way. leadBuffer starts as the voice and becomes the main mix;
// engineBuffer holds the engine output until sumMainAndHarmonies overwrites it with the sum, which
// is then processed in place up to the output. harmonyGain first carries the renderer's mono input
// and then, from crossfadeModes on, the harmony weight. Moving a step therefore changes what the
// next one reads.
void AudioPath::processOutput (juce::AudioBuffer<float>& chunk, int n, const ostrel::EngineParams& params,
                                     const ostrel::Transport& transport) noexcept
{
    const auto& p = pathParams;
    const bool realVoices = p.engMode.get() < 0.5f;
    const bool wetSolo = p.wetSolo.isOn();
    // This is taken before the fades move. A fade that ends within this chunk would look settled
    // afterwards, although its first samples were still blended.
    const bool settledAtStart = modeMix <= 0.0f && alignMix >= 1.0f && chainFadeGain >= 1.0f;

    alignLeadWithEngine (n);
    renderHarmonies (params, n);

    mixSmooth.setTargetValue (wetSolo ? 1.0f : p.mix.get() / 100.0f);
    outGainSmooth.setTargetValue (gainFromDb (p.outGain.get()));
    dryWetSmooth.setTargetValue (p.dryWet.get() / 100.0f);

    crossfadeModes (n, p.engMode.get() > 0.5f, wetSolo);
    delayMainMix (n);
    // modeMix must already have moved in crossfadeModes. The undelayed main mix is the goal only
    // once the vocoder is fully faded in and fixed latency is off.
    const auto alignTarget = realVoices || p.fixedLat.isOn() || modeMix < 1.0f ? 1.0f : 0.0f;

    const auto heldPitch = engine.published.heldPitchHz.load (std::memory_order_relaxed);
    const auto spaceKey = ostrel::spaceEffectKey (p.keyAuto.isOn(), engine.published.keyState.load() > 0,
                                                  engine.published.keyRoot.load(), engine.published.keyScale.load(),
                                                  truncatedToInt (p.root.get()), truncatedToInt (p.scale.get()));
    chainRecords = routeChainRecords (effectParamSources.spaceRecord (spaceKey, heldPitch),
                                      p.fxTarget.isOn() && realVoices);

    // The weighted signal goes to separate buffers because measureHarmonyLoudness reads nhOutL and
    // nhOutR without the mix weight.
    for (size_t i = 0; i < (size_t) n; ++i)
    {
        harmonyL[i] = nhOutL[i] * harmonyGain[i];
        harmonyR[i] = nhOutR[i] * harmonyGain[i];
    }
    measureHarmonyLoudness (n);

    spaceHarmony.beginChunk (chainRecords.harmony, transport.bpm, transport.ppq, transport.beatsPerBar,
                             transport.playing);
    // The harmonies pass their own chain before the sum, and then go through the lead chain as
    // part of the whole mix.
    runChain (harmonyL.data(), harmonyR.data(), n, false, spaceHarmony);

    sumMainAndHarmonies (n, alignTarget);

    prepareLeadEffects (n, heldPitch, transport);
    spaceLead.beginChunk (chainRecords.wholeMix, transport.bpm, transport.ppq, transport.beatsPerBar,
                          transport.playing);
    runChain (engineBuffer.getWritePointer (0), engineBuffer.getWritePointer (1), n, true, spaceLead);

    fadeOrderChange (n);

    const bool eyesOff = pathRequests.eoOn.load();
    // Idleness is judged before matchWetSolo because that call can move soloGain, which the test
    // reads.
    const bool idle = chunkIsIdle (n, settledAtStart, wetSolo, eyesOff);
    if (! idle)
        matchWetSolo (n, wetSolo);
    // The goal comes from levels measured in earlier chunks; this chunk's levels are added by
    // measureEyesOff after the mix.
    const auto eyesOffGoal = eyesOffTarget (eyesOff);
    const auto levels = mixOutput (n, idle, eyesOff, eyesOffGoal.gain);
    measureEyesOff (n, eyesOff, eyesOffGoal, levels);

    writeMainOutput (chunk, n);
    limitOutput (chunk, n, idle);
    guardOutput (chunk, n);
}

// The un-gained voice is delayed by the engine's latency, so that it lines up with the engine output.
void AudioPath::alignLeadWithEngine (int n) noexcept
{
    const auto latency = engineLatency();
    // With no latency, or a ring too short to hold it, the voice passes undelayed.
    if (latency <= 0 || n <= 0 || engineDelayRing.getNumSamples() < latency)
        return;

    auto* leadL = leadBuffer.getWritePointer (0);
    auto* leadR = leadBuffer.getWritePointer (1);
    auto* ringL = engineDelayRing.getWritePointer (0);
    auto* ringR = engineDelayRing.getWritePointer (1);
    for (int i = 0; i < n; ++i)
    {
        // Swapping stores the new sample and takes out the one left there a full turn ago. Only
        // the first latency slots are used, so with a latency of 3 a sample stored in slot 0 comes
        // back three samples later.
        std::swap (leadL[i], ringL[engineRingPos]);
        std::swap (leadR[i], ringR[engineRingPos]);
        engineRingPos = engineRingPos + 1 < latency ? engineRingPos + 1 : 0;
    }
}

void AudioPath::renderHarmonies (const ostrel::EngineParams& params, int n) noexcept
{
    const auto part = activeSongPart();
    for (int v = 0; v < numVoices; ++v)
    {
        const auto& voice = params.voices[v];
        // The formant is not taken from params but looked up here, from the same song part as the
        // other voice values.
        const auto formant = songPartValue (part, v * numVoiceFields + voiceFormantField, 0.0f);
        naturalHarmony.voices[(size_t) v] =
            ostrel::harmonyVoiceFrom (voice.on, voice.level, voice.pan, voice.detune, voice.drift, formant);
    }
    const ostrel::SingerSettings defaults;
    naturalHarmony.singing = ostrel::singerSettingsFrom (
        songPartValue (part, partSinger, (float) defaults.singer),
        songPartValue (part, partSingSep, defaults.singSep * 100.0f),
        songPartValue (part, partSingExpr, defaults.singExpr * 100.0f),
        songPartValue (part, partSingBreath, defaults.singBreath * 100.0f), pathParams.hBal.get());
    naturalHarmony.setGlide (params.hGlide, params.arrange);

    // The renderer hears the voice at the input gain, like the engine.
    const auto gain = inGainSmooth.getCurrentValue() * 0.5f;
    const auto* leadL = leadBuffer.getReadPointer (0);
    const auto* leadR = leadBuffer.getReadPointer (1);
    for (int i = 0; i < n; ++i)
        harmonyGain[(size_t) i] = (leadL[i] + leadR[i]) * gain;

    naturalHarmony.render (harmonyGain.data(), pitchTrack.data(), voiceGains.data(), nhOutL.data(), nhOutR.data(), n);
}

// The 30 ms crossfade between the two sound modes: the lead and the harmony weight in "Real voices",
// the engine output in "Vocoder". The lead becomes the main mix.
void AudioPath::crossfadeModes (int n, bool vocoder, bool wetSolo) noexcept
{
    const auto target = vocoder ? 1.0f : 0.0f;
    // At 48 kHz the fade takes 0.03 * 48000 = 1440 samples, however they are split into chunks,
    // because modeMix persists.
    const auto step = (float) (1.0 / (0.03 * sampleRateOrDefault()));
    const auto leadShare = wetSolo ? 0.0f : 1.0f;
    auto* leadL = leadBuffer.getWritePointer (0);
    auto* leadR = leadBuffer.getWritePointer (1);
    const auto* engineL = engineBuffer.getReadPointer (0);
    const auto* engineR = engineBuffer.getReadPointer (1);

    for (int i = 0; i < n; ++i)
    {
        modeMix = stepToward (modeMix, target, step);
        const auto x = modeMix;
        const auto m = mixSmooth.getNextValue();
        // At x = 0 the lead has its full share, or none in wet solo, and the harmonies get m. At x
        // = 1 the lead gets 1 - m and the engine m. Halfway, with m = 0.6 and no solo, the lead
        // gets 0.2 + 0.5 = 0.7, the engine 0.3 and the harmonies 0.3.
        const auto leadWeight = (1.0f - m) * x + leadShare * (1.0f - x);
        const auto engineWeight = x * m;
        leadL[i] = leadL[i] * leadWeight + engineL[i] * engineWeight;
        leadR[i] = leadR[i] * leadWeight + engineR[i] * engineWeight;
        harmonyGain[(size_t) i] = (1.0f - x) * m;
    }
}

// Keeps the main mix before the harmony alignment, then delays it by the renderer's latency.
void AudioPath::delayMainMix (int n) noexcept
{
    // The copy has to come first because delayByLatency works on leadBuffer in place.
    // sumMainAndHarmonies needs both versions.
    std::copy_n (leadBuffer.getReadPointer (0), n, mainDryL.begin());
    std::copy_n (leadBuffer.getReadPointer (1), n, mainDryR.begin());
    naturalHarmony.delayByLatency (leadBuffer.getWritePointer (0), leadBuffer.getWritePointer (1), n);
    naturalHarmony.readAlignedPitch (alignedPitch.data(), n);
}

// The 15 ms crossfade between the undelayed and the harmony-aligned main mix, plus the harmony bus.
void AudioPath::sumMainAndHarmonies (int n, float alignTarget) noexcept
{
    const auto step = (float) (1.0 / (0.015 * sampleRateOrDefault()));
    const auto* delayedL = leadBuffer.getReadPointer (0);
    const auto* delayedR = leadBuffer.getReadPointer (1);
    auto* mainL = engineBuffer.getWritePointer (0);
    auto* mainR = engineBuffer.getWritePointer (1);

    for (int i = 0; i < n; ++i)
    {
        const auto s = (size_t) i;
        alignMix = stepToward (alignMix, alignTarget, step);
        // Only the main mix is blended; the harmonies are added in full at either end of the fade.
        mainL[i] = equalPowerBlend (mainDryL[s], delayedL[i], alignMix) + harmonyL[s];
        mainR[i] = equalPowerBlend (mainDryR[s], delayedR[i], alignMix) + harmonyR[s];
        // The pitch track follows whichever main mix is the stronger, switching where both weigh
        // about 0.707. Overwriting it is possible here because renderHarmonies has already read
        // it.
        if (alignMix >= 0.5f)
            pitchTrack[s] = alignedPitch[s];
    }
}

void AudioPath::prepareLeadEffects (int n, float heldPitch, const ostrel::Transport& transport) noexcept
{
    const auto& p = pathParams;
    leadFxRecord = effectParamSources.leadRecord();
    const auto key = ostrel::leadEffectKey (p.keyAuto.isOn(), engine.published.keyRoot.load(),
                                            engine.published.keyScale.load(), truncatedToInt (p.root.get()));
    // vocalFx is given pointers to members, not to locals, so they stay valid while the chain
    // runs. The fields are set before beginChunk.
    vocalFx.params = &leadFxRecord;
    vocalFx.pitchTrack = pitchTrack.data();
    vocalFx.heldPitch = heldPitch;
    vocalFx.keyRoot = key.root;
    vocalFx.keyScale = key.scale;
    vocalFx.setTransport (transport.bpm, transport.ppq, transport.beatsPerBar, transport.playing);
    vocalFx.beginChunk (n);
}

// An idle chunk would come out as its dry input delayed by the reported latency, so it outputs just that.
// The crossfades must have been settled for the whole chunk, and the wet-solo gain back at 1 (it only
// moves in chunks that are not idle).
bool AudioPath::chunkIsIdle (int n, bool settledAtStart, bool wetSolo, bool eyesOff) const noexcept
{
    // The exact comparisons with 1 can succeed because gainFromDb returns exactly 1 near 0 dB and
    // both level-matching gains snap to 1. The latency test matters because an idle chunk plays
    // the dry signal at the reported delay, which must equal the delay of the processed path.
    return n > 0 && settledAtStart && modeMix <= 0.0f && ! wetSolo && alignMix >= 1.0f && chainFadeGain >= 1.0f
           && naturalHarmony.isIdle() && spaceLead.idle && spaceHarmony.idle && vocalFx.idle
           && ! outGainSmooth.isSmoothing()
           && juce::exactlyEqual (outGainSmooth.getTargetValue(), 1.0f)
           && publishedValues.reportedLatency.load() == engineLatency() + currentFxLatency()
           && juce::exactlyEqual (eoGain, 1.0) && juce::exactlyEqual (soloGain, 1.0)
           && ! eyesOff && allZero (harmonyL, n) && allZero (harmonyR, n);
}

// Output gain, dry/wet, eyes-off gain and bypass; the result replaces the wet signal in engineBuffer.
AudioPath::OutputLevels AudioPath::mixOutput (int n, bool idle, bool eyesOff, double eyesOffGain) noexcept
{
    OutputLevels levels;
    const auto* dryL = dryDelayed.getReadPointer (0);
    const auto* dryR = dryDelayed.getReadPointer (1);
    auto* outL = engineBuffer.getWritePointer (0);
    auto* outR = engineBuffer.getWritePointer (1);

    if (idle)
    {
        // The bypass fade keeps moving in idle chunks, so it is not left behind when processing
        // resumes.
        for (int i = 0; i < n; ++i)
            bypassMix = stepToward (bypassMix, bypassTarget, bypassStep);
        std::copy_n (dryL, n, outL);
        std::copy_n (dryR, n, outR);
        return levels;
    }

    // A one-pole coefficient with a time constant of 0.1 s: about 0.00021 per sample at 48 kHz.
    const auto k = 1.0 - std::exp (-1.0 / (0.1 * sampleRateOrDefault()));
    for (int i = 0; i < n; ++i)
    {
        bypassMix = stepToward (bypassMix, bypassTarget, bypassStep);
        const auto og = outGainSmooth.getNextValue();
        const auto dw = dryWetSmooth.getNextValue();
        // With dw = 0.25, dry 0.4 and wet 0.8 the blend is 0.3 + 0.2 = 0.5 before the output gain.
        auto yL = og * (dw < 1.0f ? (1.0f - dw) * dryL[i] + dw * outL[i] : outL[i]);
        auto yR = og * (dw < 1.0f ? (1.0f - dw) * dryR[i] + dw * outR[i] : outR[i]);
        // Levels are summed before the eyes-off gain and the bypass, so the gain does not feed
        // back into the measurement that sets it.
        levels.output += (double) yL * yL + (double) yR * yR;
        levels.dry += (double) dryL[i] * dryL[i] + (double) dryR[i] * dryR[i];

        if (eyesOff)
        {
            eoGain += (eyesOffGain - eoGain) * k;
        }
        else if (! juce::exactlyEqual (eoGain, 1.0))
        {
            eoGain += (1.0 - eoGain) * k;
            // An exponential approach would linger just off 1, and chunkIsIdle needs exactly 1.
            if (std::abs (eoGain - 1.0) < 1.0e-5)
                eoGain = 1.0;
        }
        yL *= (float) eoGain;
        yR *= (float) eoGain;

        // Bypass fades to the delayed dry signal without output or eyes-off gain, so a full bypass
        // leaves its level unchanged.
        outL[i] = yL * (1.0f - bypassMix) + dryL[i] * bypassMix;
        outR[i] = yR * (1.0f - bypassMix) + dryR[i] * bypassMix;
    }
    return levels;
}

int AudioPath::mainOutputChannels (const juce::AudioBuffer<float>& chunk) const noexcept
{
    // The bus may declare more channels than the chunk holds, so the smaller count wins.
    return juce::jmax (0, juce::jmin (owner.getChannelCountOfBus (false, 0), chunk.getNumChannels()));
}

void AudioPath::writeMainOutput (juce::AudioBuffer<float>& chunk, int n) noexcept
{
    const auto outputs = mainOutputChannels (chunk);
    const auto* outL = engineBuffer.getReadPointer (0);
    const auto* outR = engineBuffer.getReadPointer (1);

    if (outputs >= 2)
    {
        chunk.copyFrom (0, 0, outL, n);
        chunk.copyFrom (1, 0, outR, n);
    }
    else if (outputs == 1)
    {
        auto* out = chunk.getWritePointer (0);
        // A mono output gets the average, not the sum: 0.6 and 0.2 give 0.4.
        for (int i = 0; i < n; ++i)
            out[i] = (outL[i] + outR[i]) * 0.5f;
    }

    // Channels past the main output bus are silenced, since they may still hold input such as the
    // sidechain.
    for (int ch = outputs; ch < chunk.getNumChannels(); ++ch)
        chunk.clear (ch, 0, chunk.getNumSamples());
}
