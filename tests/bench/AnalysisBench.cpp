// The engine's analysis (pitch, sound classes, spectra, chroma, clarity, key, chords, quick analysis
// and song recording) per second of 48 kHz audio, run in the engine's stage order without the
// synthesis: a sung vowel melody on the voice, with and without a triad on the song input.
#include "dsp/analysis/VoiceAnalysis.h"
#include "tests/support/TestSignals.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>

namespace
{
constexpr double kRate = 48000.0;

void analysisPerSecond (benchmark::State& state)
{
    const bool withSong = state.range (0) != 0;
    const auto voice = ostrel::test::melody (kRate, {60, 64, 67, 72}, 0.25);
    const auto song = ostrel::test::triad (kRate, 48, 52, 55, 1.0);
    const std::array<float, 4> sens{60.0f, 60.0f, 60.0f, 60.0f};
    ostrel::VoiceAnalysis analysis;
    analysis.prepare (kRate);
    ostrel::SongStats stats;
    std::atomic<int> lastBar{-1};
    double position = 0.0;
    bool learn = true;

    for (auto _ : state)
    {
        for (size_t s = 0; s < voice.size(); ++s)
        {
            const float g = withSong ? song[s] : 0.0f;
            if (analysis.pitch.pushSample (voice[s]))
            {
                analysis.runBlock (std::exchange (learn, false), analysis.quick.state, sens,
                                   {stats, lastBar, true, position, 4});
            }
            if (analysis.spectral.pushSample (voice[s], g))
                analysis.runHop (withSong, false, 1, 70.0f);
            analysis.classes.followLanes();
            analysis.spectral.pushOutput (voice[s]);
            position = std::fmod (position + 2.0 / kRate, 2000.0);
        }
        benchmark::DoNotOptimize (analysis.pitch.heldPitchHz);
    }
    // Real-time factor: seconds of CPU per second of audio.
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * (double) voice.size() / kRate,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (analysisPerSecond)->Arg (0)->Arg (1)->ArgName ("song")->Unit (benchmark::kMillisecond);
} // namespace
