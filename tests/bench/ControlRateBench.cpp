// Cost of the control-rate work: a band-plan rebuild (a knob drag rebuilds once per call) and one
// control tick of eight harmony voices on chord tones.
#include "dsp/harmony/HarmonyVoices.h"
#include "dsp/vocoder/BandPlan.h"
#include "dsp/vocoder/EngineChoices.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr double kRate = 48000.0;

void bandPlanRebuild (benchmark::State& state)
{
    auto bands = std::make_unique<ostrel::BandBank>();
    ostrel::EngineParams p;
    p.bandMode = ostrel::bandMode::hybrid;
    p.bands = 64;
    p.range = 8.0f;
    p.scale = 5;
    for (auto _ : state)
    {
        // Hands each rebuild a different parameter set: res climbs by 1 until it is above 99, then
        // restarts at 0.
        p.res = p.res > 99.0f ? 0.0f : p.res + 1.0f;
        const auto plan = ostrel::planBandFrequencies (p, 0, p.scale, kRate);
        ostrel::designBands (*bands, plan.count, plan, p, kRate);
        // Marks the designed bank as used, so the compiler cannot drop the work being timed.
        benchmark::DoNotOptimize (bands->freq);
    }
}
BENCHMARK (bandPlanRebuild)->Unit (benchmark::kMicrosecond);

void harmonyTick (benchmark::State& state)
{
    ostrel::HarmonyVoices voices;
    ostrel::EngineParams params;
    params.hMode = ostrel::harmonyMode::chords;
    params.arrange = ostrel::arrangement::soulRnB;
    // Switches on eight voices whose second field runs from 4 for voice 0 to 11 for voice 7.
    for (int v = 0; v < 8; ++v)
        params.voices[v] = {true, 4 + v};
    ostrel::HarmonyInputs in;
    in.keyKnown = true;
    in.scaleUse = 1;
    in.chordFollowed = true;
    in.chordRoot = 9;
    in.chordType = 3;
    in.chordConf = 0.6f;
    ostrel::HarmonyOutputs out;
    float hz = 220.0f;
    for (auto _ : state)
    {
        // The pitch rises 1% a tick from 220 Hz to about 441.5 Hz, 70 steps up, then drops back to
        // 220, so successive ticks see a new pitch while key and chord stay fixed.
        hz = hz > 440.0f ? 220.0f : hz * 1.01f;
        in.heldPitchHz = hz;
        voices.tick (in, params, kRate, out);
        benchmark::DoNotOptimize (out.note.data());
    }
}
BENCHMARK (harmonyTick)->Unit (benchmark::kMicrosecond);
} // namespace
