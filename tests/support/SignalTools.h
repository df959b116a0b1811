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

// A sung-like pitch curve: f0 with a vibrato of `cents` either way at `vibratoHz`, and optionally a glide
// of `glideSemitones` per second under it.
inline std::vector<float> vibratoPitch (double f0, int samples, double sampleRate, double vibratoHz = 5.0,
                                        double cents = 30.0, double glideSemitones = 0.0)
{
    std::vector<float> hz ((size_t) samples);
    for (int i = 0; i < samples; ++i)
    {
        const auto t = i / sampleRate;
        const auto semitones = cents / 100.0 * std::sin (2.0 * std::numbers::pi * vibratoHz * t) + glideSemitones * t;
        hz[(size_t) i] = (float) (f0 * std::exp2 (semitones / 12.0));
    }
    return hz;
}

// The largest change between neighbouring samples of y from index first to before last.
inline float largestStep (const std::vector<float>& y, int first, int last)
{
    float largest = 0.0f;
    for (int i = std::max (1, first); i < std::min (last, (int) y.size()); ++i)
        largest = std::max (largest, std::abs (y[(size_t) i] - y[(size_t) i - 1]));
    return largest;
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

// The period of x around sample `centre`: the lag within 8 % of `expected` samples at which a window of
// `window` samples best repeats (squared difference, refined between lags by a parabola); 0 when it is not
// clearly periodic there.
inline double periodAt (const float* x, int n, int centre, double expected, int window)
{
    const auto shortest = (int) std::floor (expected / 1.08), longest = (int) std::ceil (expected * 1.08);
    const auto start = std::clamp (centre - (window + longest) / 2, 0, std::max (0, n - window - longest - 2));
    if (start + window + longest + 1 >= n)
        return 0.0;
    std::vector<double> difference ((size_t) (longest + 2), 0.0);
    double energy = 0.0;
    for (int j = 0; j < window; ++j)
        energy += (double) x[start + j] * x[start + j];
    for (int lag = shortest - 1; lag <= longest + 1; ++lag)
        for (int j = 0; j < window; ++j)
        {
            const auto d = (double) x[start + j] - x[start + j + lag];
            difference[(size_t) lag] += d * d;
        }
    int best = shortest;
    for (int lag = shortest; lag <= longest; ++lag)
        if (difference[(size_t) lag] < difference[(size_t) best])
            best = lag;
    if (energy <= 0.0 || difference[(size_t) best] > 0.2 * energy)
        return 0.0;
    const auto a = difference[(size_t) best - 1], b = difference[(size_t) best], c = difference[(size_t) best + 1];
    const auto curve = a - 2.0 * b + c;
    return best + (curve > 0.0 ? std::clamp (0.5 * (a - c) / curve, -0.5, 0.5) : 0.0);
}

// RMS of the pitch's deviation in cents from the reference (Hz per sample; 0 where it is not measured)
// over samples first..last, every 5 ms, each time over three periods or 25 ms, whichever is longer (about
// the time over which a listener hears a pitch); an unperiodic moment counts as 100 cents off.
inline double centsRmsAgainst (const std::vector<float>& x, double sampleRate, const std::vector<float>& referenceHz,
                               int first, int last)
{
    const auto hop = (int) (0.005 * sampleRate);
    double sum = 0.0;
    int count = 0;
    for (int centre = first; centre <= last; centre += hop)
    {
        const auto reference = (double) referenceHz[(size_t) centre];
        if (reference <= 0.0)
            continue;
        const auto expected = sampleRate / reference;
        const auto window = (int) std::lround (std::max (3.0 * expected, 0.025 * sampleRate));
        const auto period = periodAt (x.data(), (int) x.size(), centre, expected, window);
        const auto cents = period > 0.0 ? centsBetween (sampleRate / period, reference) : 100.0;
        sum += cents * cents;
        ++count;
    }
    return std::sqrt (sum / std::max (1, count));
}
} // namespace ostrel::test
