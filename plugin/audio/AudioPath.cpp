// The audio callback: host blocks cut into chunks, and one chunk from its input through the engine
// to the output stage.
#include "plugin/audio/AudioPath.h"
#include "plugin/audio/MidiKeyInput.h"

void AudioPath::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Nothing is sized before preparation: stay silent rather than touch the working buffers.
    if (chunkSize <= 0)
    {
        buffer.clear();
        return;
    }

    const auto total = buffer.getNumSamples();
    if (total <= chunkSize)
    {
        processChunk (buffer, midi, 0);
        return;
    }

    // A block of 20000 samples with a chunkSize of 8192 runs as 8192, 8192 and 3616. Each view
    // points into the host's buffer, so results land there without a copy.
    for (int offset = 0; offset < total; offset += chunkSize)
    {
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), offset,
                                       juce::jmin (chunkSize, total - offset));
        processChunk (view, midi, offset);
    }
}

void AudioPath::processChunk (juce::AudioBuffer<float>& chunk, juce::MidiBuffer& midi, int offset)
{
    const juce::ScopedNoDenormals noDenormals;

    const auto n = juce::jmin (chunk.getNumSamples(), chunkSize);
    const auto mainIn = juce::jmin (owner.getChannelCountOfBus (true, 0), chunk.getNumChannels());
    if (mainIn <= 0 || n <= 0)
        return;

    const auto* voiceL = chunk.getReadPointer (0);
    // A mono input feeds both sides from the same channel.
    const auto* voiceR = mainIn > 1 ? chunk.getReadPointer (1) : voiceL;

    // The dry copy is taken before the input gain. voiceL and voiceR point into the chunk itself,
    // so these reads must precede processOutput, which writes to it.
    writeDryRing (voiceL, voiceR, n);
    bypassTarget = pathParams.bypass.isOn() ? 1.0f : 0.0f;
    const auto song = readSidechain (chunk, voiceL, n);
    applyInputGain (voiceL, voiceR, n);

    auto params = engineParamsFromState();
    const auto transport = readTransport (offset, n);
    // Runs once per chunk and before the engine, so one section choice holds for the whole chunk.
    applySongSections (params, transport.ppq, transport.playing);

    engine.setSynthesisNeeded (engineSynthesisNeeded());
    const auto monoVoice = mainIn < 2;
    // The MIDI build hands playMidiKeys a callback that runs the engine over a range of the chunk;
    // otherwise one run covers all n samples.
    if (midiBuild)
        playMidiKeys (midi, offset, n, engine.midiKeys, sampleRateOrDefault(),
                      [&] (int from, int to) { runEngine (from, to, monoVoice, song, params, transport); });
    else
        runEngine (0, n, monoVoice, song, params, transport);
    // Sits between the engine, which fills these streams, and the output stage, which follows with
    // the replaced values.
    if (engineStreamOverride != nullptr)
        engineStreamOverride->replace (pitchTrack.data(), voiceGains.data(), n);

    processOutput (chunk, n, params, transport);
}

void AudioPath::runEngine (int from, int to, bool monoVoice, const SongInput& song,
                                 const ostrel::EngineParams& params, const ostrel::Transport& chunkTransport) noexcept
{
    const auto length = to - from;
    if (length <= 0)
        return;

    auto transport = chunkTransport;
    // Moves the position to the start of this range: 480 samples at 48000 Hz and 120 bpm add 0.02
    // quarter notes.
    transport.ppq += from / sampleRateOrDefault() * transport.bpm / 60.0;

    // Null means no song and must stay null, so the offset is added to real channels only.
    const auto at = [from] (const float* channel) { return channel != nullptr ? channel + from : nullptr; };
    // voiceGains holds numVoices values per sample, so its offset is scaled: with 8 voices, sample
    // 100 starts at index 800.
    engine.process (inputBuffer.getReadPointer (0, from), monoVoice ? nullptr : inputBuffer.getReadPointer (1, from),
                    at (song.left), at (song.right), engineBuffer.getWritePointer (0, from),
                    engineBuffer.getWritePointer (1, from), length, params, transport, pitchTrack.data() + from,
                    voiceGains.data() + (size_t) ostrel::OstrelEngine::numVoices * (size_t) from);
}

// The engine output is heard unless the mode crossfade rests at "Real voices" (its weight is then 0);
// a window's output meter shows it in either mode.
bool AudioPath::engineSynthesisNeeded() const noexcept
{
    // modeMix keeps the synthesis on while a fade away from the vocoder still runs; engMode turns
    // it on before the fade towards it has left 0.
    return modeMix > 0.0f || pathParams.engMode.get() > 0.5f || pathRequests.openEditors.load() > 0;
}
