// Cost of the analysis hop's 4096-point magnitude transform through juce::dsp::FFT, whichever
// engine the build selected (FFTW when JUCE_DSP_USE_SHARED_FFTW finds libfftw3f, else JUCE's own).
#include <juce_dsp/juce_dsp.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
void fftMagnitudes4096 (benchmark::State& state)
{
    juce::dsp::FFT fft (12);
    std::vector<float> input (4096), buffer (8192);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = 0.3f * std::sin ((float) i * 0.0577f) + 0.1f * std::sin ((float) i * 0.31f);

    for (auto _ : state)
    {
        std::copy (input.begin(), input.end(), buffer.begin());
        std::fill (buffer.begin() + 4096, buffer.end(), 0.0f);
        fft.performFrequencyOnlyForwardTransform (buffer.data(), true);
        benchmark::DoNotOptimize (buffer.data());
    }
    // The scale check: the peak magnitude of the two sines, unnormalised.
    float peak = 0.0f;
    for (int k = 1; k < 2048; ++k)
        peak = std::max (peak, buffer[(size_t) k]);
    state.counters["peak"] = peak;
}
BENCHMARK (fftMagnitudes4096)->Unit (benchmark::kMicrosecond);
} // namespace
