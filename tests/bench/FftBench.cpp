// Cost of the analysis hop's 4096-point magnitude transform: the engine's (FFTW's single-precision
// API) against JUCE's own engine, which the analysis used before. Both at the same unnormalised scale.
#include "dsp/analysis/MagnitudeTransform.h"

#include <juce_dsp/juce_dsp.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
std::vector<float> twoSines()
{
    std::vector<float> input (4096);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.3f * std::sin ((float) i * 0.0577f) + 0.1f * std::sin ((float) i * 0.31f);
    return input;
}

// The scale check: the peak magnitude of the two sines, unnormalised.
void reportPeak (benchmark::State& state, const float* magnitudes)
{
    state.counters["peak"] = *std::max_element (magnitudes + 1, magnitudes + 2048);
}

void fftMagnitudes4096 (benchmark::State& state)
{
    ostrel::MagnitudeTransform fft;
    const auto input = twoSines();
    std::vector<float> magnitudes (ostrel::MagnitudeTransform::bins);
    for (auto _ : state)
    {
        std::copy (input.begin(), input.end(), fft.input());
        fft.magnitudes (magnitudes.data());
        benchmark::DoNotOptimize (magnitudes.data());
    }
    reportPeak (state, magnitudes.data());
}
BENCHMARK (fftMagnitudes4096)->Unit (benchmark::kMicrosecond);

void fftMagnitudes4096Juce (benchmark::State& state)
{
    juce::dsp::FFT fft (12);
    const auto input = twoSines();
    std::vector<float> buffer (8192);
    for (auto _ : state)
    {
        std::copy (input.begin(), input.end(), buffer.begin());
        std::fill (buffer.begin() + 4096, buffer.end(), 0.0f);
        fft.performFrequencyOnlyForwardTransform (buffer.data(), true);
        benchmark::DoNotOptimize (buffer.data());
    }
    reportPeak (state, buffer.data());
}
BENCHMARK (fftMagnitudes4096Juce)->Unit (benchmark::kMicrosecond);
} // namespace
