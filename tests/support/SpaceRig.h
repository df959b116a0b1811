#pragma once

#include "dsp/fx/space/SpaceFX.h"
#include "tests/support/TestSignals.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace ostrel::test
{
struct Stereo
{
    std::vector<float> left, right;

    explicit Stereo (int n = 0, float value = 0.0f) : left ((size_t) n, value), right ((size_t) n, value) {}
    int size() const noexcept { return (int) left.size(); }
};

inline Stereo monoSignal (const std::vector<float>& x)
{
    Stereo s;
    s.left = s.right = x;
    return s;
}

// Root mean square of both channels from sample first for count samples.
inline double stereoRms (const Stereo& s, int first, int count)
{
    double sum = 0.0;
    for (int i = first; i < first + count; ++i)
        sum += 0.5 * ((double) s.left[(size_t) i] * s.left[(size_t) i] +
                      (double) s.right[(size_t) i] * s.right[(size_t) i]);
    return std::sqrt (sum / std::max (1, count));
}

// Amplitude of the component at hz in count samples of x (a one-bin Fourier sum).
inline double toneLevel (const float* x, int count, double hz, double sampleRate)
{
    double re = 0.0, im = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const auto w = 2.0 * std::numbers::pi * hz * i / sampleRate;
        re += x[i] * std::cos (w);
        im += x[i] * std::sin (w);
    }
    return 2.0 * std::hypot (re, im) / std::max (1, count);
}

// Magnitude spectrum of 2^order samples of x through a Hann window; bin k lies at k x rate / 2^order.
struct Spectrum
{
    double binHz;
    std::vector<float> bins;

    Spectrum (const float* x, int order, double sampleRate) : binHz (sampleRate / (1 << order))
    {
        const auto size = 1 << order;
        bins.assign (2 * (size_t) size, 0.0f);
        for (int i = 0; i < size; ++i)
            bins[(size_t) i] = x[i] * (float) (0.5 - 0.5 * std::cos (2.0 * std::numbers::pi * i / size));
        juce::dsp::FFT (order).performFrequencyOnlyForwardTransform (bins.data(), true);
        bins.resize ((size_t) size / 2);
    }

    // The strongest bin within hz +- width.
    double levelNear (double hz, double width = 4.0) const
    {
        double best = 0.0;
        for (auto k = (size_t) std::max (0.0, (hz - width) / binHz); k <= (size_t) ((hz + width) / binHz); ++k)
            if (k < bins.size())
                best = std::max (best, (double) bins[k]);
        return best;
    }

    // Share of the energy between low and high Hz that lies within hz +- width.
    double share (double hz, double width, double low, double high) const
    {
        double inside = 0.0, all = 0.0;
        for (size_t k = 0; k < bins.size(); ++k)
        {
            const auto f = (double) k * binHz, e = (double) bins[k] * bins[k];
            if (f >= low && f <= high)
                all += e;
            if (std::abs (f - hz) <= width)
                inside += e;
        }
        return inside / std::max (all, 1.0e-30);
    }
};

inline double decibels (double ratio)
{
    return 20.0 * std::log10 (std::max (ratio, 1.0e-12));
}

// One space chain run as the audio path runs it: chunk inputs, leveller, the chosen stages in
// order, tail tracking; the host position advances while it plays.
struct SpaceRig
{
    static constexpr std::initializer_list<int> allStages{0, 1, 2, 3, 4, 5};

    double rate;
    int block;
    ostrel::SpaceFX fx;
    ostrel::FxParams params;
    double bpm = 120.0, beat = 0.0;
    int beatsPerBar = 4;
    bool playing = false;

    explicit SpaceRig (double sampleRate = 48000.0, int blockSize = 256) : rate (sampleRate), block (blockSize)
    {
        fx.prepare (sampleRate, blockSize);
    }

    int samples (double seconds) const noexcept { return (int) std::lround (seconds * rate); }

    void chunk (float* left, float* right, int n, std::initializer_list<int> stages = allStages)
    {
        fx.beginChunk (params, bpm, beat, beatsPerBar, playing);
        fx.runLeveller (left, right, n);
        for (const auto type : stages)
            fx.stage (type, left, right, n);
        fx.trackTails (n);
        if (playing)
            beat += n * bpm / 60.0 / rate;
    }

    // The chunk of s that starts at sample first (shorter at the end of s).
    void chunkAt (Stereo& s, int first, std::initializer_list<int> stages = allStages)
    {
        chunk (s.left.data() + first, s.right.data() + first, std::min (block, s.size() - first), stages);
    }

    void process (Stereo& s, std::initializer_list<int> stages = allStages)
    {
        for (int done = 0; done < s.size(); done += block)
            chunkAt (s, done, stages);
    }

    // The signal through the stages, the input left as it was.
    Stereo run (const Stereo& input, std::initializer_list<int> stages = allStages)
    {
        auto output = input;
        process (output, stages);
        return output;
    }
};
} // namespace ostrel::test
