// Natural-harmony renderer cost per second of 48 kHz audio in 256-sample blocks, with 1 and 8 voices.
#include "dsp/harmony/NaturalHarmony.h"
#include "tests/support/SignalTools.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <limits>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

void naturalHarmony (benchmark::State& state)
{
    const auto voices = (int) state.range (0);
    juce::ScopedNoDenormals noDenormals;

    ostrel::NaturalHarmony harmony;
    harmony.prepare (kRate);
    for (int k = 0; k < voices; ++k)
    {
        harmony.voices[(size_t) k].on = true;
        harmony.voices[(size_t) k].pan = -0.8f + 0.2f * (float) k;
    }

    // Two seconds of a sung-like tone: a harmonic voice with a 5 Hz vibrato and its pitch track.
    const int length = 2 * (int) kRate;
    const auto pitch = ostrel::test::vibratoPitch (220.0, length, kRate);
    const auto voice = ostrel::test::harmonicToneAlong (pitch, kRate);
    std::vector<float> shifts (8 * (size_t) length);
    constexpr float intervals[]{4, 7, -12, 12, -5, 3, 9, -8};
    for (size_t i = 0; i < (size_t) length; ++i)
        for (int k = 0; k < 8; ++k)
            shifts[8 * i + (size_t) k] = k < voices ? intervals[k] : std::numeric_limits<float>::quiet_NaN();

    std::vector<float> left ((size_t) kBlock), right ((size_t) kBlock);
    int position = 0;
    for (auto _ : state)
    {
        harmony.render (voice.data() + position, pitch.data() + position, shifts.data() + 8 * position, left.data(),
                        right.data(), kBlock);
        benchmark::DoNotOptimize (left.data());
        position = (position + kBlock) % (length - kBlock);
    }
    // Real-time factor: seconds of CPU per second of audio (1 means one full core).
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * kBlock / kRate,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (naturalHarmony)->Arg (1)->Arg (8)->Unit (benchmark::kMicrosecond);
} // namespace
