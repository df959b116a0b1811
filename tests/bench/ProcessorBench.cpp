// Whole-processor cost per second of 48 kHz stereo audio, in every sound mode: the defaults, "Real voices"
// with 1 and 8 harmony voices sounding (effects off), the vocoder with 24 and 64 bands, and everything
// on. Each runs in host blocks of 256 and of 64 samples (the second argument) and reports, as CPU
// seconds per second of audio: rtf (the mean), median (the median call) and worst (the dearest call,
// the one that holds the analysis hop).
#include "plugin/PluginProcessor.h"
#include "tests/support/FixedEngineStreams.h"
#include "tests/support/JuceTestEnvironment.h"
#include "tests/support/ParameterAccess.h"
#include "tests/support/SignalTools.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;

// CPU time of this thread: a call preempted by another process is not charged for the wait.
double threadSeconds()
{
    timespec t{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1e-9 * (double) t.tv_nsec;
}

void runProcessor (benchmark::State& state, OstrelProcessor& processor, int block)
{
    // Two seconds of a sung-like tone, fed block by block.
    const auto tone = ostrel::test::harmonicTone (220.0, 2 * (int) kRate, kRate, 0.3f);
    juce::AudioBuffer<float> buffer (4, block);
    juce::MidiBuffer midi;
    size_t position = 0;
    const auto next = [&]
    {
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, tone.data() + position, block);
        buffer.clear (2, 0, block);
        buffer.clear (3, 0, block);
        position = (position + (size_t) block) % (tone.size() - (size_t) block);
    };

    // A second to settle (key, chord, voices, levels) and to bring every buffer into the caches.
    for (int i = 0; i < (int) kRate / block; ++i)
    {
        next();
        processor.processBlock (buffer, midi);
    }

    std::vector<double> calls;
    calls.reserve ((size_t) state.max_iterations);
    for (auto _ : state)
    {
        next();
        const auto start = threadSeconds();
        processor.processBlock (buffer, midi);
        calls.push_back (threadSeconds() - start);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // Real-time factor: seconds of CPU per second of audio (1 means one full core).
    const auto audioSeconds = block / kRate;
    state.counters["rtf"] = benchmark::Counter ((double) state.iterations() * audioSeconds,
                                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (calls.empty())
        return;
    std::nth_element (calls.begin(), calls.begin() + (ptrdiff_t) calls.size() / 2, calls.end());
    state.counters["median"] = calls[calls.size() / 2] / audioSeconds;
    state.counters["worst"] = *std::max_element (calls.begin(), calls.end()) / audioSeconds;
}

void turnOn (OstrelProcessor& processor, std::initializer_list<juce::String> ids)
{
    for (const auto& id : ids)
        ostrel::test::setPlain (processor.parameters().tree(), id, 1.0f);
}

// The vocoder at its heaviest, as engineVocoderStereo: a stereo harmony carrier (six filters per band)
// over classic even bands, with the band gain shaping and the "Space" era.
void setVocoder (OstrelProcessor& processor, int bands, int voices)
{
    auto& state = processor.parameters().tree();
    ostrel::test::setPlain (state, "engMode", 1.0f);
    ostrel::test::setPlain (state, "bands", (float) bands);
    ostrel::test::setPlain (state, "bandMode", 1.0f);
    ostrel::test::setPlain (state, "era", 8.0f);
    ostrel::test::setPlain (state, "car0", 11.0f);
    for (int k = 0; k < voices; ++k)
        turnOn (processor, {"v" + juce::String (k) + "On"});
    turnOn (processor, {"seqOn"});
    ostrel::test::setPlain (state, "morph", 50.0f);
    ostrel::test::setPlain (state, "smear", 50.0f);
    ostrel::test::setPlain (state, "hold", 30.0f);
}

// A prepared processor in `block`-sample host blocks, set up by `setUp` before its preparation.
template <typename SetUp>
void runMode (benchmark::State& state, int block, SetUp&& setUp)
{
    ostrel::test::JuceTestEnvironment juce;
    OstrelProcessor processor (Deliverable::midi);
    setUp (processor);
    processor.prepareToPlay (kRate, block);
    runProcessor (state, processor, block);
}

void processorDefaults (benchmark::State& state)
{
    runMode (state, (int) state.range (0), [] (OstrelProcessor&) {});
}
BENCHMARK (processorDefaults)->Arg (256)->Arg (64)->Unit (benchmark::kMicrosecond);

// The engine's harmony notes stand in as fixed intervals over a steady sung pitch.
void processorRealVoices (benchmark::State& state)
{
    ostrel::test::FixedEngineStreams streams;
    runMode (state, (int) state.range (1),
             [&] (OstrelProcessor& processor)
             {
                 constexpr float intervals[]{4, 7, -12, 12, -5, 3, 9, -8};
                 streams.pitchHz = 220.0f;
                 for (int k = 0; k < (int) state.range (0); ++k)
                 {
                     streams.shifts[(size_t) k] = intervals[k];
                     turnOn (processor, {"v" + juce::String (k) + "On"});
                 }
                 processor.setEngineStreamOverride (&streams);
             });
}
BENCHMARK (processorRealVoices)->ArgsProduct ({{1, 8}, {256, 64}})->Unit (benchmark::kMicrosecond);

void processorVocoder (benchmark::State& state)
{
    runMode (state, (int) state.range (1),
             [&] (OstrelProcessor& processor) { setVocoder (processor, (int) state.range (0), 4); });
}
BENCHMARK (processorVocoder)->ArgsProduct ({{24, 64}, {256, 64}})->Unit (benchmark::kMicrosecond);

// The 64-band vocoder on eight voices, every lead and space effect and the leveller.
void processorEverything (benchmark::State& state)
{
    runMode (state, (int) state.range (0),
             [] (OstrelProcessor& processor)
             {
                 setVocoder (processor, 64, 8);
                 turnOn (processor, {"pitchOn", "ringOn", "distOn", "combOn", "filtOn", "glitchOn", "tapeOn", "toneOn",
                                     "dblOn", "choOn", "wdOn", "dlyOn", "rvbOn", "lvlOn"});
             });
}
BENCHMARK (processorEverything)->Arg (256)->Arg (64)->Unit (benchmark::kMicrosecond);
} // namespace
