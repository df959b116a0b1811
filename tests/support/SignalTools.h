#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ostrel::test
{
// A steady tone rich in harmonics: twelve partials falling as 1/h.
inline std::vector<float> harmonicTone (double f0, int samples, double sampleRate, float amplitude = 0.4f)
{
    std::vector<float> tone ((size_t) samples);
    for (int i = 0; i < samples; ++i)
    {
        double sum = 0.0;
        for (int h = 1; h <= 12; ++h)
            sum += std::sin (2.0 * std::numbers::pi * f0 * h * i / sampleRate) / h;
        tone[(size_t) i] = amplitude * (float) sum;
    }
    return tone;
}

// The same tone following a pitch curve (Hz per sample), phase-continuous.
inline std::vector<float> harmonicToneAlong (const std::vector<float>& hz, double sampleRate, float amplitude = 0.4f)
{
    std::vector<float> tone (hz.size());
    double phase = 0.0;
    for (size_t i = 0; i < hz.size(); ++i)
    {
        phase += hz[i] / sampleRate;
        double sum = 0.0;
        for (int h = 1; h <= 12; ++h)
            sum += std::sin (2.0 * std::numbers::pi * h * phase) / h;
        tone[i] = amplitude * (float) sum;
    }
    return tone;
}

// A sung-like pitch curve: f0 with a 5 Hz vibrato of 0.3 semitones either way.
inline std::vector<float> vibratoPitch (double f0, int samples, double sampleRate)
{
    std::vector<float> hz ((size_t) samples);
    for (int i = 0; i < samples; ++i)
        hz[(size_t) i] =
            (float) (f0 * std::exp2 (0.3 / 12.0 * std::sin (2.0 * std::numbers::pi * 5.0 * i / sampleRate)));
    return hz;
}

inline double rms (const float* x, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += (double) x[i] * x[i];
    return std::sqrt (sum / std::max (1, n));
}

// x under a Hann window, for the spectral probes below.
inline std::vector<double> hannWindowed (const float* x, int n)
{
    std::vector<double> windowed ((size_t) n);
    for (int i = 0; i < n; ++i)
        windowed[(size_t) i] = x[i] * (0.5 - 0.5 * std::cos (2.0 * std::numbers::pi * i / (n - 1)));
    return windowed;
}

// Squared magnitude of the windowed signal's spectrum at f Hz.
inline double windowedPower (const std::vector<double>& windowed, double f, double sampleRate)
{
    const auto w = 2.0 * std::numbers::pi * f / sampleRate;
    const auto stepCos = std::cos (w), stepSin = std::sin (w);
    double re = 0.0, im = 0.0, c = 1.0, s = 0.0;
    for (size_t i = 0; i < windowed.size(); ++i)
    {
        re += windowed[i] * c;
        im += windowed[i] * s;
        const auto nextC = c * stepCos - s * stepSin;
        s = s * stepCos + c * stepSin;
        c = nextC;
        if ((i & 1023) == 1023)
        {
            const auto norm = 1.0 / std::hypot (c, s);
            c *= norm;
            s *= norm;
        }
    }
    return re * re + im * im;
}

// Amplitude of a sine at f Hz in x (Hann window; exact for a sine on the frequency).
inline double amplitudeAt (const float* x, int n, double sampleRate, double f)
{
    const auto windowed = hannWindowed (x, n);
    return 4.0 * std::sqrt (windowedPower (windowed, f, sampleRate)) / n;
}

// Frequency of the strongest spectral peak between low and high Hz (Hann window, searched to a
// hundredth of a cent).
inline double peakFrequency (const float* x, int n, double sampleRate, double low, double high)
{
    const auto windowed = hannWindowed (x, n);
    const auto magnitude = [&] (double f) { return windowedPower (windowed, f, sampleRate); };

    const auto centsStep = std::exp2 (1.0 / 1200.0);
    double best = low, bestMagnitude = -1.0;
    for (auto f = low; f <= high; f *= centsStep)
        if (const auto m = magnitude (f); m > bestMagnitude)
        {
            bestMagnitude = m;
            best = f;
        }

    // Golden-section search within one cent either side.
    auto a = best / centsStep, b = best * centsStep;
    const auto ratio = (std::sqrt (5.0) - 1.0) / 2.0;
    while (1200.0 * std::log2 (b / a) > 0.01)
    {
        const auto c = b - ratio * (b - a), d = a + ratio * (b - a);
        if (magnitude (c) > magnitude (d))
            b = d;
        else
            a = c;
    }
    return 0.5 * (a + b);
}

inline double centsBetween (double f, double reference)
{
    return 1200.0 * std::log2 (f / reference);
}
} // namespace ostrel::test
