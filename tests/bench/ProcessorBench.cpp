// Whole-processor cost per second of 48 kHz stereo audio in 256-sample blocks.
#include "plugin/PluginProcessor.h"
#include "tests/support/JuceTestEnvironment.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

void processorDefaults (benchmark::State& state)
{
    ostrel::test::JuceTestEnvironment juce;
    OstrelProcessor processor (Deliverable::midi);
    processor.prepareToPlay (kRate, kBlock);

    juce::AudioBuffer<float> buffer (4, kBlock);
    for (int ch = 0; ch < 4; ++ch)
        for (int i = 0; i < kBlock; ++i)
            buffer.setSample (ch, i, 0.3f * std::sin ((float) i * 0.0287f));
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    // Real-time factor: seconds of CPU per second of audio (1 means one full core).
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * kBlock / kRate,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (processorDefaults)->Unit (benchmark::kMicrosecond);
} // namespace
