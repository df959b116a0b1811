/*
 * Keeps the latest voice, song and output samples in three rings with one shared write position,
 * and turns them into band levels, chroma and clarity at each hop. For each sample pushSample must
 * come before pushOutput, which writes to the cell pushSample has just left. All transforms share
 * one magnitude buffer, so whatever reads a spectrum has to run before the next transform replaces
 * it.
 */
#include "dsp/analysis/SpectralAnalysis.h"

#include "dsp/core/DspMath.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace ostrel
{
namespace
{
constexpr float kFloorDb = -100.0f;
constexpr float kFallPerHopDb = 6.0f;
constexpr int kMinActiveRows = 12;
} // namespace

SpectralAnalysis::SpectralAnalysis()
{
    // Symmetric Hann window scaled so that it sums to the transform size.
    double sum = 0.0;
    for (int i = 0; i < kSize; ++i)
    {
        window[(size_t) i] = (float) (0.5 - 0.5 * std::cos (2.0 * juce::MathConstants<double>::pi * i / (kSize - 1)));
        sum += window[(size_t) i];
    }
    juce::FloatVectorOperations::multiply (window.data(), (float) (kSize / sum), kSize);
    specIn.fill (kFloorDb);
    specOut.fill (kFloorDb);
    prepare (sampleRate);
}

void SpectralAnalysis::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    // Starts at bin 1 to leave out 0 Hz and keeps at least one bin, so the peak search never gets
    // an empty range. At 48 kHz the lowest band, 40 to about 43.9 Hz, spans positions 3.41 to 3.75
    // and becomes bin 3 alone; the next one takes bins 3 and 4, so narrow bands may overlap.
    const auto binsOf = [this] (double fLo, double fHi)
    {
        BinRange r;
        r.begin = std::min (2047, std::max (1, (int) std::floor (fLo * kSize / sampleRate)));
        r.end = std::max (r.begin + 1, std::min ((int) std::ceil (fHi * kSize / sampleRate), 2048));
        return r;
    };

    const double top = std::min (0.45 * sampleRate, 16000.0);
    for (int b = 0; b < kBands; ++b)
        bandBins[(size_t) b] =
            binsOf (40.0 * std::pow (top / 40.0, b / 64.0), 40.0 * std::pow (top / 40.0, (b + 1) / 64.0));
    // Fifteen third-octave steps cover 150 to 4800 Hz, the range in which clarity is judged.
    for (int j = 0; j < kThirdOctaves; ++j)
        thirdOctaveBins[(size_t) j] = binsOf (150.0 * std::pow (2.0, j / 3.0), 150.0 * std::pow (2.0, (j + 1) / 3.0));

    voiceRing.fill (0.0f);
    songRing.fill (0.0f);
    outputRing.fill (0.0f);
    // The output ring has just been cleared, so it counts as fully silent from the start.
    silentOutputs = kSize;
    writePos = 0;
    hopCounter = 0;
    songPower = 0.0f;
    reset();
}

void SpectralAnalysis::reset() noexcept
{
    for (auto& row : voiceRows)
        row.fill (0.0f);
    for (auto& row : outputRows)
        row.fill (0.0f);
    rowIndex = 0;
    clarityState = -1.0f;
    clarity = -1.0f;
}

bool SpectralAnalysis::pushSample (float voice, float song) noexcept
{
    voiceRing[(size_t) writePos] = voice;
    songRing[(size_t) writePos] = song;
    writePos = (writePos + 1) % kSize;
    // Running mean square with a time constant of about 5000 samples, roughly 0.1 s at 48 kHz.
    songPower += (song * song - songPower) * 2e-4f;

    if (hopCounter >= kHopSize - 1)
    {
        hopCounter = 0;
        return true;
    }
    ++hopCounter;
    return false;
}

void SpectralAnalysis::pushOutput (float out) noexcept
{
    // pushSample has already advanced writePos, so one step back lines the output up with the
    // voice sample of the same moment.
    outputRing[(size_t) ((writePos + kSize - 1) % kSize)] = out;
    silentOutputs = isExactlyZero (out) ? std::min (silentOutputs + 1, kSize) : 0;
}

void SpectralAnalysis::runHop (bool songGiven) noexcept
{
    // A connected but silent song input counts as absent: its mean square must exceed 1e-7, which
    // is -70 dB. Otherwise songChroma keeps the values of an earlier hop and must not be read as
    // current.
    songPresent = songGiven && songPower > 1e-7f;

    // Voice and output rows of one hop share this index, which lets updateClarity compare them row
    // by row.
    rowIndex = (rowIndex + 1) % kHistoryRows;

    transform (voiceRing);
    updateSpectrum (specIn);
    thirdOctaveRow (voiceRows[(size_t) rowIndex]);
    spectrumToChroma (buffer.data(), sampleRate, voiceChroma);

    if (songPresent)
    {
        transform (songRing);
        spectrumToChroma (buffer.data(), sampleRate, songChroma);
    }

    transformOutput();
    updateSpectrum (specOut);
    thirdOctaveRow (outputRows[(size_t) rowIndex]);

    updateClarity();
}

void SpectralAnalysis::transform (const std::array<float, kSize>& ring) noexcept
{
    // Oldest sample first: the write position holds the oldest one.
    auto* input = fft.input();
    // With writePos at 1000, the 3096 cells from there to the end go first, then the 1000 newer
    // ones from the front.
    const auto older = (ptrdiff_t) (kSize - writePos);
    std::copy (ring.begin() + writePos, ring.end(), input);
    std::copy (ring.begin(), ring.begin() + writePos, input + older);
    juce::FloatVectorOperations::multiply (input, window.data(), kSize);
    fft.magnitudes (buffer.data());
}

// An output ring of exact zeros (the engine writes them while nothing hears its synthesis) has an
// all-zero spectrum; it needs no transform.
void SpectralAnalysis::transformOutput() noexcept
{
    if (silentOutputs >= kSize)
        buffer.fill (0.0f);
    else
        transform (outputRing);
}

void SpectralAnalysis::updateSpectrum (std::array<float, kBands>& spectrum) const noexcept
{
    for (size_t b = 0; b < kBands; ++b)
    {
        const auto& bins = bandBins[b];
        const float v = *std::max_element (buffer.begin() + bins.begin, buffer.begin() + bins.end) / 1024.0f;
        // Rises at once but falls by at most 6 dB per hop: a band at -20 dB whose input drops to
        // -60 dB shows -26, then -32. The inner limit keeps log10 away from zero.
        spectrum[b] = std::max (20.0f * std::log10 (std::max (v, 1e-6f)), spectrum[b] - kFallPerHopDb);
    }
}

void SpectralAnalysis::thirdOctaveRow (Row& row) const noexcept
{
    for (size_t j = 0; j < kThirdOctaves; ++j)
    {
        double energy = 0.0;
        for (int k = thirdOctaveBins[j].begin; k < thirdOctaveBins[j].end; ++k)
            energy += (double) buffer[(size_t) k] * buffer[(size_t) k];
        row[j] = (float) std::cbrt (energy);
    }
}

// For each third-octave band, correlates the voice's level changes with the output's over the hops
// in which the voice was active, then averages the bands. The result is 0 to 1, or negative when
// there is too little voice to judge.
void SpectralAnalysis::updateClarity() noexcept
{
    std::array<float, kHistoryRows> rowEnergy{};
    float largest = 0.0f;
    for (size_t r = 0; r < kHistoryRows; ++r)
    {
        for (float v : voiceRows[r])
            rowEnergy[r] += v;
        largest = std::max (largest, rowEnergy[r]);
    }

    // Rows whose voice energy lies within 35 dB of the loudest row (rows hold cube roots).
    const float threshold = (float) std::cbrt (0.000316227757) * largest;
    std::array<size_t, kHistoryRows> active{};
    int activeCount = 0;
    for (size_t r = 0; r < kHistoryRows; ++r)
        if (rowEnergy[r] > threshold && rowEnergy[r] > 1e-4f)
            active[(size_t) activeCount++] = r;

    // With too few active rows the state drifts towards -1 by 5% of the gap per hop, and clarity
    // snaps to -1 once it passes -0.5. From 1.0 that takes 28 hops, about 1.2 s at 48 kHz.
    if (activeCount < kMinActiveRows)
    {
        clarityState += (-1.0f - clarityState) * 0.05f;
        clarity = clarityState < -0.5f ? -1.0f : clarityState;
        return;
    }

    double correlationSum = 0.0;
    int counted = 0;
    for (size_t j = 0; j < kThirdOctaves; ++j)
    {
        double meanV = 0.0, meanO = 0.0;
        for (int i = 0; i < activeCount; ++i)
        {
            meanV += voiceRows[active[(size_t) i]][j];
            meanO += outputRows[active[(size_t) i]][j];
        }
        meanV /= activeCount;
        meanO /= activeCount;

        double cov = 0.0, varV = 0.0, varO = 0.0;
        for (int i = 0; i < activeCount; ++i)
        {
            const double dv = voiceRows[active[(size_t) i]][j] - meanV;
            const double dout = outputRows[active[(size_t) i]][j] - meanO;
            cov += dv * dout;
            varV += dv * dv;
            varO += dout * dout;
        }
        // A band in which the voice does not move says nothing and is left out of the average. A
        // band in which only the output stays flat is counted with correlation 0, so it lowers the
        // result.
        if (varV < 1e-12)
            continue;
        ++counted;
        if (varO > 1e-12)
            correlationSum += cov / std::sqrt (varV * varO);
    }

    const float raw = counted > 0 ? (float) std::clamp (correlationSum / counted, 0.0, 1.0) : 0.0f;
    // A negative state has no usable history, so the first measurement is taken whole; later ones
    // move it by 15%.
    clarityState = clarityState < 0.0f ? raw : clarityState + 0.15f * (raw - clarityState);
    clarity = clarityState;
}

} // namespace ostrel
