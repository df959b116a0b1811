// Space effects cost: one iteration is one second of 48 kHz stereo audio in 256-sample chunks, through
// one stage alone or the whole chain with everything on.
#include "dsp/fx/space/SpaceFX.h"
#include "tests/support/SignalTools.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kChunk = 256;

using Settings = std::function<void (ostrel::FxParams&)>;

void spaceChain (benchmark::State& state, const Settings& set, std::initializer_list<int> stages)
{
    juce::ScopedNoDenormals noDenormals;
    auto space = std::make_unique<ostrel::SpaceFX>();
    space->prepare (kRate, kChunk);
    ostrel::FxParams params;
    set (params);

    // A sung line: a harmonic tone in phrases of 0.4 s with 0.2 s gaps (so throws fire).
    const auto length = (int) kRate;
    const auto tone = ostrel::test::harmonicTone (220.0, length, kRate, 0.2f);
    std::vector<float> voice ((size_t) length);
    for (int i = 0; i < length; ++i)
        voice[(size_t) i] = std::fmod (i / kRate, 0.6) < 0.4 ? tone[(size_t) i] : 0.0f;

    std::vector<float> left ((size_t) kChunk), right ((size_t) kChunk);
    double beat = 0.0;
    for (auto _ : state)
    {
        for (int done = 0; done + kChunk <= length; done += kChunk)
        {
            std::copy_n (voice.begin() + done, kChunk, left.begin());
            std::copy_n (voice.begin() + done, kChunk, right.begin());
            space->beginChunk (params, 120.0, beat, 4, true);
            space->runLeveller (left.data(), right.data(), kChunk);
            for (const auto type : stages)
                space->stage (type, left.data(), right.data(), kChunk);
            space->trackTails (kChunk);
            beat += kChunk * 2.0 / kRate;
            benchmark::DoNotOptimize (left.data());
        }
    }
    // Real-time factor: seconds of CPU per second of audio (1 means one full core).
    state.counters["rtf"] =
        benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void everything (ostrel::FxParams& p)
{
    p.level = {true, 60.0f, 50.0f, 50.0f, 50.0f};
    p.lvlSpace = true;
    p.toneOn = p.dblOn = p.choOn = p.wdOn = p.dlyOn = p.rvbOn = true;
    p.tnDrive = 40.0f, p.tnBody = 3.0f, p.tnAir = 3.0f;
    p.dlyThrow = 50.0f, p.dlyWash = 50.0f, p.dlyPitch = 3, p.dlyChoir = 3;
    p.rvbGate = 30.0f, p.rvbShimmer = 50.0f, p.rvbDuck = 6.0f;
    p.keyRoot = 0, p.keyScale = 1, p.heldPitchHz = 220.0f;
}

BENCHMARK_CAPTURE (spaceChain, tone, [] (auto& p) { p.toneOn = true, p.tnDrive = 50.0f; }, {0})
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (spaceChain, double, [] (auto& p) { p.dblOn = true; }, {1})->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (spaceChain, chorus, [] (auto& p) { p.choOn = true; }, {2})->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (spaceChain, flanger, [] (auto& p) { p.choOn = true, p.choMode = 1; }, {2})
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (spaceChain, phaser, [] (auto& p) { p.choOn = true, p.choMode = 2; }, {2})
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (spaceChain, widen, [] (auto& p) { p.wdOn = true; }, {3})->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (spaceChain, delay, [] (auto& p) { p.dlyOn = true; }, {4})->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (spaceChain, delayPitchThrowChoir,
                   [] (auto& p) { p.dlyOn = true, p.dlyPitch = 1, p.dlyThrow = 50.0f, p.dlyChoir = 3; }, {4})
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (spaceChain, reverb, [] (auto& p) { p.rvbOn = true; }, {5})->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (spaceChain, reverbShimmerGateDuck,
                   [] (auto& p) { p.rvbOn = true, p.rvbShimmer = 50.0f, p.rvbGate = 30.0f, p.rvbDuck = 6.0f; }, {5})
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (spaceChain, everythingOn, everything, {0, 1, 2, 3, 4, 5})->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (spaceChain, idle, [] (auto&) {}, {0, 1, 2, 3, 4, 5})->Unit (benchmark::kMillisecond);

// Processor time this thread has used, in microseconds (time the thread waited does not count).
double threadMicroseconds()
{
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1.0e6 + (double) now.tv_nsec * 1.0e-3;
}

// The costliest single call of a delay throwing full-choir phrase ends, in 64-sample calls (one
// iteration is one second of audio). The choir of a throw is built over the samples after it fires,
// so that no call carries all of it: the worst call stays under a quarter of a 64-sample block at
// 48 kHz (333 us).
void delayThrowWorstCall (benchmark::State& state)
{
    constexpr int call = 64;
    juce::ScopedNoDenormals noDenormals;
    auto space = std::make_unique<ostrel::SpaceFX>();
    space->prepare (kRate, call);
    ostrel::FxParams params;
    params.dlyOn = true, params.dlyThrow = 100.0f, params.dlyChoir = 3;
    params.keyRoot = 0, params.keyScale = 1, params.heldPitchHz = 220.0f;

    // Phrases of 0.6 s with 0.4 s gaps: each throw takes the longest phrase end there is (0.45 s).
    const auto length = (int) kRate;
    const auto tone = ostrel::test::harmonicTone (220.0, length, kRate, 0.2f);
    std::vector<float> voice ((size_t) length);
    for (int i = 0; i < length; ++i)
        voice[(size_t) i] = i < (int) (0.6 * kRate) ? tone[(size_t) i] : 0.0f;

    std::vector<float> left ((size_t) call), right ((size_t) call);
    double beat = 0.0, worst = 0.0;
    for (auto _ : state)
        for (int done = 0; done + call <= length; done += call)
        {
            std::copy_n (voice.begin() + done, call, left.begin());
            std::copy_n (voice.begin() + done, call, right.begin());
            const auto start = threadMicroseconds();
            space->beginChunk (params, 120.0, beat, 4, true);
            space->stage (4, left.data(), right.data(), call);
            space->trackTails (call);
            worst = std::max (worst, threadMicroseconds() - start);
            beat += call * 2.0 / kRate;
            benchmark::DoNotOptimize (left.data());
        }
    state.counters["worstCallUs"] = worst;
    state.counters["budgetUs"] = 0.25 * call / kRate * 1.0e6;
}
BENCHMARK (delayThrowWorstCall)->Unit (benchmark::kMillisecond);
} // namespace
