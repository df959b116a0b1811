// Whole-processor cost per second of 48 kHz stereo audio in 256-sample blocks: at the defaults, and in
// "Real voices" with harmony voices sounding (effects off).
#include "plugin/PluginProcessor.h"
#include "tests/support/FixedEngineStreams.h"
#include "tests/support/JuceTestEnvironment.h"
#include "tests/support/ParameterAccess.h"
#include "tests/support/SignalTools.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

void runProcessor (benchmark::State& state, OstrelProcessor& processor)
{
    // Two seconds of a sung-like tone, fed block by block.
    const auto tone = ostrel::test::harmonicTone (220.0, 2 * (int) kRate, kRate, 0.3f);
    juce::AudioBuffer<float> buffer (4, kBlock);
    juce::MidiBuffer midi;
    size_t position = 0;

    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, tone.data() + position, kBlock);
        buffer.clear (2, 0, kBlock);
        buffer.clear (3, 0, kBlock);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        position = (position + kBlock) % (tone.size() - kBlock);
    }
    // Real-time factor: seconds of CPU per second of audio (1 means one full core).
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * kBlock / kRate,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void processorDefaults (benchmark::State& state)
{
    ostrel::test::JuceTestEnvironment juce;
    OstrelProcessor processor (Deliverable::midi);
    processor.prepareToPlay (kRate, kBlock);
    runProcessor (state, processor);
}
BENCHMARK (processorDefaults)->Unit (benchmark::kMicrosecond);

// The engine's harmony notes stand in as fixed intervals over a steady sung pitch.
void processorRealVoices (benchmark::State& state)
{
    const auto voices = (int) state.range (0);
    ostrel::test::JuceTestEnvironment juce;
    OstrelProcessor processor (Deliverable::midi);
    ostrel::test::FixedEngineStreams streams;
    constexpr float intervals[] { 4, 7, -12, 12, -5, 3, 9, -8 };
    streams.pitchHz = 220.0f;
    for (int k = 0; k < voices; ++k)
    {
        streams.shifts[(size_t) k] = intervals[k];
        ostrel::test::setPlain (processor.valueTreeState, ("v" + juce::String (k) + "On").toRawUTF8(), 1.0f);
    }
    processor.engineStreamOverride = &streams;
    processor.prepareToPlay (kRate, kBlock);
    runProcessor (state, processor);
}
BENCHMARK (processorRealVoices)->Arg (1)->Arg (8)->Unit (benchmark::kMicrosecond);
} // namespace
