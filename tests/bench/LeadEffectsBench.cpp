// Lead effect stages: cost of each per second of 48 kHz audio (the rtf counter), in 256-sample blocks
// with the per-chunk set-up, on a sung-like tone with its pitch track.
#include "dsp/fx/lead/VocalFX.h"
#include "tests/support/SignalTools.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

using Settings = std::function<void (ostrel::VocalFxParams&)>;

// Times one numbered stage of VocalFX. The settings are applied and the test signal is built
// before the loop, so the timing covers the block copies, the per-chunk set-up and the stage
// itself; fx keeps its state from one pass to the next.
void leadStage (benchmark::State& state, int stage, const Settings& settings)
{
    juce::ScopedNoDenormals noDenormals;
    ostrel::VocalFX fx;
    ostrel::VocalFxParams params;
    settings (params);
    fx.prepare (kRate);
    // fx holds a pointer, so params has to stay alive and in place for the whole run.
    fx.params = &params;
    fx.keyRoot = 0;
    fx.keyScale = 1;

    // Two seconds of a 220 Hz harmonic tone with a 5 Hz vibrato; its pitch track, like the engine's,
    // holds one value per 256-sample analysis block.
    const int length = 2 * (int) kRate;
    const auto hz = ostrel::test::vibratoPitch (220.0, length, kRate);
    const auto voice = ostrel::test::harmonicToneAlong (hz, kRate);
    std::vector<float> pitch ((size_t) length);
    // Rounds the index down to a multiple of 256: sample 300 takes the pitch of sample 256.
    for (size_t i = 0; i < pitch.size(); ++i)
        pitch[i] = hz[i - i % 256];

    std::vector<float> left ((size_t) kBlock), right ((size_t) kBlock);
    int position = 0;
    for (auto _ : state)
    {
        // Both channels are refilled on each pass because stage is given these buffers to write
        // to; otherwise one pass could feed on the last one's output.
        std::copy_n (voice.data() + position, kBlock, left.data());
        std::copy_n (voice.data() + position, kBlock, right.data());
        // The track pointer advances with the audio. Position stays a multiple of 256, so the held
        // pitch equals the track's value across this whole block.
        fx.pitchTrack = pitch.data() + position;
        fx.heldPitch = pitch[(size_t) position];
        fx.setTransport (120.0, 0.0, 4, false);
        fx.beginChunk (kBlock);
        fx.stage (stage, left.data(), right.data(), kBlock);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
        // 96000 samples less one block is 95744, or 374 blocks: after the block at 95488 the
        // position returns to 0, so a read never passes the end.
        position = (position + kBlock) % (length - kBlock);
    }
    // Audio seconds as an inverted rate give CPU time over audio time: a block lasts 5.33 ms, so
    // 53.3 microseconds per pass reads as 0.01.
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * kBlock / kRate,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE (leadStage, tuneFixedLatency, 0, [] (auto& p) { p.fixedLat = true; })
    -> Unit (benchmark::kMicrosecond);
// This case and tuneGrain run stage 0 with the same pitchSt and pitchTune and differ in pitchKeep
// alone, so the gap between them is what that switch costs.
BENCHMARK_CAPTURE (leadStage, tuneTwoTap, 0,
                   [] (auto& p)
                   {
                       p.pitchOn = true;
                       p.pitchKeep = false;
                       p.pitchSt = 7.0f;
                       p.pitchTune = 100.0f;
                   }) -> Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (leadStage, tuneGrain, 0,
                   [] (auto& p)
                   {
                       p.pitchOn = p.pitchKeep = true;
                       p.pitchSt = 7.0f;
                       p.pitchTune = 100.0f;
                   }) -> Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (leadStage, ring, 1, [] (auto& p) { p.ringOn = p.ringFollow = true; })
    -> Unit (benchmark::kMicrosecond);
// The three drive cases share stage 2; this one leaves distType at its default, the others set 1
// and 3.
BENCHMARK_CAPTURE (leadStage, driveTube, 2, [] (auto& p) { p.distOn = true; }) -> Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (leadStage, driveFold, 2,
                   [] (auto& p)
                   {
                       p.distOn = true;
                       p.distType = 1;
                   }) -> Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (leadStage, driveCrush, 2,
                   [] (auto& p)
                   {
                       p.distOn = true;
                       p.distType = 3;
                   }) -> Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (leadStage, metalChord, 3, [] (auto& p) { p.combOn = p.combChord = true; })
    -> Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (leadStage, sweep, 4, [] (auto& p) { p.filtOn = true; }) -> Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (leadStage, glitch, 5,
                   [] (auto& p)
                   {
                       p.glitchOn = true;
                       p.glitchChance = 100.0f;
                   }) -> Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (leadStage, tape, 6,
                   [] (auto& p)
                   {
                       p.tapeOn = true;
                       p.tapeChance = 100.0f;
                   }) -> Unit (benchmark::kMicrosecond);
} // namespace
