#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <random>
#include <vector>

namespace ostrel::test
{
inline int samplesFor (double rate, double seconds)
{
    return (int) std::lround (rate * seconds);
}

// Periodic tone from one cycle of harmonic amplitudes (harmonic k at gains[k - 1]), read from a
// 4096-point wavetable so that long test signals stay cheap to make.
inline std::vector<float> periodicTone (double rate, double hz, double seconds, const std::vector<double>& gains)
{
    constexpr int kTable = 4096;
    std::vector<float> table (kTable + 1);
    for (int j = 0; j <= kTable; ++j)
    {
        double v = 0.0;
        for (size_t k = 0; k < gains.size(); ++k)
            v += gains[k] * std::sin (2.0 * std::numbers::pi * (double) (k + 1) * j / kTable);
        table[(size_t) j] = (float) v;
    }
    std::vector<float> out ((size_t) samplesFor (rate, seconds));
    double phase = 0.0;
    for (auto& v : out)
    {
        const double x = phase * kTable;
        const auto i = (size_t) x;
        v = table[i] + (float) (x - (double) i) * (table[i + 1] - table[i]);
        phase += hz / rate;
        phase -= std::floor (phase);
    }
    return out;
}

// Sum of equal-amplitude harmonics of hz up to maxHz (a single sine when maxHz < 2 hz), rms amplitude / sqrt 2.
inline std::vector<float> harmonicTone (double rate, double hz, double seconds, float amplitude, double maxHz)
{
    const int harmonics = std::max (1, (int) (maxHz / hz));
    return periodicTone (rate, hz, seconds,
                         std::vector<double> ((size_t) harmonics, amplitude / std::sqrt ((double) harmonics)));
}

inline std::vector<float> sine (double rate, double hz, double seconds, float amplitude)
{
    return harmonicTone (rate, hz, seconds, amplitude, hz);
}

// A sung vowel: a pulse train band-limited to 4 kHz.
inline std::vector<float> vowel (double rate, double hz, double seconds, float amplitude = 0.2f)
{
    return harmonicTone (rate, hz, seconds, amplitude, std::min (4000.0, 0.45 * rate));
}

// A sung vowel with two formants: the harmonics of hz up to 5 kHz shaped by two peaks, at f1 and f2 and
// about a third of an octave wide, over a low floor.
inline std::vector<float> formantVowel (double rate, double hz, double seconds, double f1, double f2)
{
    std::vector<double> gains;
    for (int k = 1; k * hz < 5000.0; ++k)
    {
        const auto peak = [f = k * hz] (double centre)
        {
            const auto d = std::log2 (f / centre) / 0.15;
            return std::exp (-d * d);
        };
        gains.push_back (0.02 + 0.25 * (peak (f1) + peak (f2)));
    }
    return periodicTone (rate, hz, seconds, gains);
}

// Band-limited sawtooth (harmonic k at amplitude / k, up to 6 kHz).
inline std::vector<float> saw (double rate, double hz, double seconds, float amplitude)
{
    std::vector<double> gains;
    for (int k = 1; k * hz < std::min (6000.0, 0.45 * rate); ++k)
        gains.push_back (amplitude / (double) k);
    return periodicTone (rate, hz, seconds, gains);
}

inline std::vector<float> whiteNoise (double rate, double seconds, float amplitude, std::uint32_t seed = 1)
{
    std::mt19937 gen (seed);
    std::uniform_real_distribution<float> dist (-amplitude, amplitude);
    std::vector<float> out ((size_t) samplesFor (rate, seconds));
    for (auto& v : out)
        v = dist (gen);
    return out;
}

inline std::vector<float> silence (double rate, double seconds)
{
    return std::vector<float> ((size_t) samplesFor (rate, seconds), 0.0f);
}

inline std::vector<float> concat (std::initializer_list<std::vector<float>> parts)
{
    std::vector<float> out;
    for (const auto& p : parts)
        out.insert (out.end(), p.begin(), p.end());
    return out;
}

inline std::vector<float> mix (std::initializer_list<std::vector<float>> parts)
{
    std::vector<float> out;
    for (const auto& p : parts)
    {
        out.resize (std::max (out.size(), p.size()), 0.0f);
        for (size_t i = 0; i < p.size(); ++i)
            out[i] += p[i];
    }
    return out;
}

inline double noteHz (int midiNote)
{
    return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0);
}

// Sung melody: each MIDI note as a vowel of noteSeconds.
inline std::vector<float> melody (double rate, const std::vector<int>& notes, double noteSeconds,
                                  float amplitude = 0.2f)
{
    std::vector<float> out;
    for (int n : notes)
    {
        const auto v = vowel (rate, noteHz (n), noteSeconds, amplitude);
        out.insert (out.end(), v.begin(), v.end());
    }
    return out;
}

// A triad as the song: three saws of the MIDI notes.
inline std::vector<float> triad (double rate, int a, int b, int c, double seconds, float amplitude = 0.1f)
{
    return mix ({saw (rate, noteHz (a), seconds, amplitude), saw (rate, noteHz (b), seconds, amplitude),
                 saw (rate, noteHz (c), seconds, amplitude)});
}
} // namespace ostrel::test
