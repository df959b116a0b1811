// The first half of a chunk: dry ring, sidechain, input gain, the engine's record and transport, and
// the song-section overrides.
#include "plugin/audio/AudioPath.h"
#include "plugin/audio/GainLaw.h"
#include "plugin/audio/HostPosition.h"
#include "plugin/audio/SidechainCopy.h"

#include <cmath>

// Each sample is written before its delayed partner is read, so a delay of 0 returns the sample
// just stored. dryRingPos carries on from chunk to chunk, and mixOutput later uses dryDelayed as
// its dry signal.
void AudioPath::writeDryRing (const float* left, const float* right, int n) noexcept
{
    const auto size = dryRing.getNumSamples();
    if (size <= 0)
        return;

    // A delay equal to the ring size would wrap round to the newest sample, so the longest one
    // allowed is size - 1.
    const auto delay = juce::jlimit (0, size - 1, publishedValues.reportedLatency.load());
    auto* ringL = dryRing.getWritePointer (0);
    auto* ringR = dryRing.getWritePointer (1);
    auto* outL = dryDelayed.getWritePointer (0);
    auto* outR = dryDelayed.getWritePointer (1);

    for (int i = 0; i < n; ++i)
    {
        ringL[dryRingPos] = left[i];
        ringR[dryRingPos] = right[i];
        // Adding size first keeps the dividend from going negative: with size 8, position 2 and
        // delay 3, the read slot is (2 + 8 - 3) % 8 = 7.
        const auto read = (dryRingPos + size - delay) % size;
        outL[i] = ringL[read];
        outR[i] = ringR[read];
        dryRingPos = (dryRingPos + 1) % size;
    }
}

// An empty SongInput means no second input bus, no channels of it in the chunk, or a signal judged
// to be a copy of the voice. Otherwise the pointers lead straight into chunk, and a mono sidechain
// has a null right one.
AudioPath::SongInput AudioPath::readSidechain (juce::AudioBuffer<float>& chunk, const float* voice,
                                                           int n) noexcept
{
    if (owner.getBusCount (true) < 2)
        return {};

    const auto first = owner.getChannelIndexInProcessBlockBuffer (true, 1, 0);
    const auto channels = juce::jmin (owner.getChannelCountOfBus (true, 1), chunk.getNumChannels() - first);
    if (channels <= 0)
        return {};

    const SongInput song { chunk.getReadPointer (first), channels > 1 ? chunk.getReadPointer (first + 1) : nullptr };
    sidechainIsCopy = judgeSidechainCopy (voice, song.left, n, sidechainIsCopy);
    return sidechainIsCopy ? SongInput {} : song;
}

void AudioPath::applyInputGain (const float* left, const float* right, int n) noexcept
{
    // leadBuffer keeps the voice without gain for processOutput; only inputBuffer gets the gained
    // signal.
    leadBuffer.copyFrom (0, 0, left, n);
    leadBuffer.copyFrom (1, 0, right, n);

    inGainSmooth.setTargetValue (gainFromDb (pathParams.inGain.get()));
    const auto* leadL = leadBuffer.getReadPointer (0);
    const auto* leadR = leadBuffer.getReadPointer (1);
    auto* inL = inputBuffer.getWritePointer (0);
    auto* inR = inputBuffer.getWritePointer (1);
    for (int i = 0; i < n; ++i)
    {
        // One ramp step serves both channels. A step per channel would give left and right
        // different gains and run the ramp twice as fast.
        const auto gain = inGainSmooth.getNextValue();
        inL[i] = leadL[i] * gain;
        inR[i] = leadR[i] * gain;
    }
}

ostrel::EngineParams AudioPath::engineParamsFromState() const noexcept
{
    ostrel::EngineParams p;
    engineParamSources.fillScalars (p, midiBuild);

    for (size_t c = 0; c < (size_t) numLanes; ++c)
    {
        if (allParameters.carrierRaw ((int) c) != nullptr)
            p.carrier[c] = truncatedToInt (allParameters.carrierRaw ((int) c)->load (std::memory_order_relaxed));
        if (allParameters.levelRaw ((int) c) != nullptr)
            p.level[c] = allParameters.levelRaw ((int) c)->load (std::memory_order_relaxed);
        if (allParameters.sensitivityRaw ((int) c) != nullptr)
            p.sens[c] = allParameters.sensitivityRaw ((int) c)->load (std::memory_order_relaxed);
    }

    // The voices, the arrangement and the singer come from the active song part when it has a snapshot.
    const auto part = activeSongPart();
    const auto partValue = [this, part] (int index, float fallback) { return songPartValue (part, index, fallback); };

    for (int v = 0; v < numVoices; ++v)
    {
        auto& voice = p.voices[v];
        // The fields of one voice lie side by side from this index; renderHarmonies finds the
        // formant from the same base.
        const auto base = v * numVoiceFields;
        voice.on = partValue (base, voice.on ? 1.0f : 0.0f) > 0.5f;
        voice.interval = truncatedToInt (partValue (base + 1, (float) voice.interval));
        voice.level = partValue (base + 2, voice.level);
        voice.detune = partValue (base + 3, voice.detune);
        voice.pan = partValue (base + 4, voice.pan);
        voice.drift = partValue (base + 5, voice.drift);
    }

    p.arrange = truncatedToInt (partValue (partArrange, (float) p.arrange));
    const auto singer = truncatedToInt (partValue (partSinger, 0.0f));
    p.hBalGate = pathParams.hBal.isOn() && pathParams.engMode.get() < 0.5f && singer != 0;
    return p;
}

int AudioPath::activeSongPart() const noexcept
{
    // The parameter counts parts from 1, so 1 selects index 0, and 0 gives -1, which means no
    // part. The range is checked before hasPart sees the index.
    const auto part = truncatedToInt (pathParams.part.get()) - 1;
    return part >= 0 && part < numParts && sessionState.hasPart (part) ? part : -1;
}

float AudioPath::songPartValue (int part, int index, float fallback) const noexcept
{
    // A stored value that is not finite counts as absent and falls through to the parameter below.
    if (part >= 0)
        if (const auto stored = sessionState.partValue (part, index); std::isfinite (stored))
            return stored;
    return allParameters.partValue (index, fallback);
}

ostrel::Transport AudioPath::readTransport (int offset, int n) noexcept
{
    const auto host = readHostPosition (owner.getPlayHead());
    auto position = host.ppq;

    if (offset == 0 && host.hasPlayHead)
    {
        // A loop of a hundredth of a quarter note or less does not count as a cycle. Without a
        // cycle the published start and end keep their last values.
        const bool cycle = host.looping && host.loopEnd > host.loopStart + 0.01;
        publishedValues.cycOn.store (cycle, std::memory_order_relaxed);
        if (cycle)
        {
            publishedValues.cycStart.store ((float) (host.loopStart / host.beatsPerBar), std::memory_order_relaxed);
            publishedValues.cycEnd.store ((float) (host.loopEnd / host.beatsPerBar), std::memory_order_relaxed);
        }
    }

    publishedValues.beatsPerBar.store (host.beatsPerBar, std::memory_order_relaxed);

    const auto rate = sampleRateOrDefault();
    if (offset > 0)
    {
        // Later chunks advance the host's position by their offset: 480 samples at 48 kHz and 120
        // bpm add 0.01 * 120 / 60 = 0.02 quarter notes.
        position += offset / rate * host.bpm / 60.0;
    }
    else
    {
        if (host.playing)
        {
            // The host jumped back while playing: one more pass through a loop.
            if (expectedPpq >= 0.0 && expectedPpq - 0.5 > position)
                publishedValues.loops.fetch_add (1, std::memory_order_relaxed);
            // The next comparison allows half a quarter note of slack: with 16 expected, a
            // position of 15.8 is no loop pass, but 8 is.
            expectedPpq = position + n / juce::jmax (1.0, rate) * host.bpm / 60.0;
        }
        else
        {
            // A negative value means nothing is expected, so starting again at an earlier position
            // after a stop does not count as a loop pass.
            expectedPpq = -1.0;
        }
        publishedValues.bar.store ((float) (position / host.beatsPerBar), std::memory_order_relaxed);
        publishedValues.playing.store (host.playing, std::memory_order_relaxed);
        publishedValues.bpm.store ((float) host.bpm, std::memory_order_relaxed);
    }

    return { host.bpm, position, host.beatsPerBar, host.playing };
}

void AudioPath::applySongSections (ostrel::EngineParams& p, double ppq, bool hostPlaying) noexcept
{
    // Dropping the cached index here keeps overrides from an earlier stretch of playback from
    // being applied when the list is busy later.
    if (! pathParams.sectionsOn.isOn() || ! hostPlaying)
    {
        sectionCache.index = -1;
        publishedValues.sectionIndex.store (-1);
        return;
    }

    // The message thread may be replacing the list: never wait, keep the last overrides instead.
    const auto found = sessionState.tryApplySection (ppq, p);
    if (! found.has_value())
    {
        if (sectionCache.index >= 0)
            sectionCache.applyTo (p);
        publishedValues.sectionIndex.store (sectionCache.index >= 0 ? sectionCache.index : -1);
        return;
    }
    // The capture comes after tryApplySection has had p, so the cache is ready for a chunk that
    // cannot read the list.
    sectionCache.capture (*found, p);
    publishedValues.sectionIndex.store (*found);
}
