// The vocal engine's cost per second of 48 kHz audio, called in 256-sample chunks as the processor does.
#include "dsp/OstrelEngine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kChunk = 256;

void engineProcess (benchmark::State& state)
{
    auto engine = std::make_unique<ostrel::OstrelEngine>();
    engine->prepare (kRate);

    std::vector<float> voice (kChunk), song (kChunk), outL (kChunk), outR (kChunk), pitch (kChunk), shifts (8 * kChunk);
    for (size_t i = 0; i < (size_t) kChunk; ++i)
    {
        voice[i] = 0.3f * std::sin ((float) i * 0.0287f);
        song[i] = 0.2f * std::sin ((float) i * 0.0411f);
    }
    const ostrel::EngineParams params;
    ostrel::Transport transport;
    transport.playing = true;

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
BENCHMARK (engineProcess)->Unit (benchmark::kMicrosecond);
} // namespace
