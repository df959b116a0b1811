// Cost of the analysis (pitch, sound classes, spectra, chroma, key, chords) per second of 48 kHz
// audio: a sung vowel melody on the voice, with and without a triad on the song input.
#include "tests/support/AnalysisHarness.h"
#include "tests/support/TestSignals.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double kRate = 48000.0;

void analysisPerSecond (benchmark::State& state)
{
    const bool withSong = state.range (0) != 0;
    const auto voice = ostrel::test::melody (kRate, { 60, 64, 67, 72 }, 0.25);
    const auto song = ostrel::test::triad (kRate, 48, 52, 55, 1.0);
    ostrel::test::AnalysisHarness h (kRate);
    h.learnRequest = true;
    h.songRec = true;
    h.playing = true;

    for (auto _ : state)
    {
        h.run (voice, withSong ? std::span<const float> (song) : std::span<const float>());
        benchmark::DoNotOptimize (h.heldPitchHz());
    }
    // Real-time factor: seconds of CPU per second of audio.
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * (double) voice.size() / kRate,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (analysisPerSecond)->Arg (0)->Arg (1)->ArgName ("song")->Unit (benchmark::kMillisecond);
} // namespace
