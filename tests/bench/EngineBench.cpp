// The vocal engine's cost per second of 48 kHz audio, called in 256-sample chunks as the processor does
// (with denormals flushed to zero).
#include "dsp/vocoder/EngineChoices.h"
#include "dsp/vocoder/OstrelEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kChunk = 256;

void runEngine (benchmark::State& state, const ostrel::EngineParams& params)
{
    auto engine = std::make_unique<ostrel::OstrelEngine>();
    engine->prepare (kRate);

    std::vector<float> voice (kChunk), song (kChunk), outL (kChunk), outR (kChunk), pitch (kChunk), shifts (8 * kChunk);
    for (size_t i = 0; i < (size_t) kChunk; ++i)
    {
        voice[i] = 0.3f * std::sin ((float) i * 0.0287f);
        song[i] = 0.2f * std::sin ((float) i * 0.0411f);
    }
    ostrel::Transport transport;
    transport.playing = true;

    const juce::ScopedNoDenormals noDenormals;
    for (auto _ : state)
    {
        engine->process (voice.data(), voice.data(), song.data(), song.data(), outL.data(), outR.data(), kChunk, params,
                         transport, pitch.data(), shifts.data());
        transport.ppq += kChunk / kRate * 2.0;
        benchmark::DoNotOptimize (outL.data());
    }
    // Real-time factor: seconds of CPU per second of audio (1 means one full core).
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * kChunk / kRate,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void engineProcess (benchmark::State& state)
{
    runEngine (state, {});
}
BENCHMARK (engineProcess)->Unit (benchmark::kMicrosecond);

// The vocoder at its heaviest: a stereo harmony carrier (six filters per band) over up to 64 bands, with
// the band gain shaping and the "Space" era.
void engineVocoderStereo (benchmark::State& state)
{
    ostrel::EngineParams params;
    params.bands = (int) state.range (0);
    params.bandMode = ostrel::bandMode::classicEven;
    params.era = ostrel::era::space;
    params.carrier[0] = ostrel::carrier::harmony;
    for (int v = 0; v < 4; ++v)
        params.voices[v] = { true, 6 + v, 80.0f, 8.0f, v % 2 == 0 ? -50.0f : 50.0f };
    params.seqOn = true;
    params.morph = 50.0f;
    params.smear = 50.0f;
    params.hold = 30.0f;
    runEngine (state, params);
}
BENCHMARK (engineVocoderStereo)->Arg (24)->Arg (64)->Unit (benchmark::kMicrosecond);
} // namespace
