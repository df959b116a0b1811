#pragma once

#include "dsp/analysis/Chroma.h"
#include "dsp/analysis/MagnitudeTransform.h"

#include <array>

namespace ostrel
{

// The analysis hop every 2048 samples: windowed 4096-point spectra of the voice, the song (while
// present) and the engine's output; the 64-band input and output spectra in dB, the clarity of
// the output's spectral motion against the voice's, and the voice and song chroma.
class SpectralAnalysis
{
public:
    static constexpr int kBands = 64;
    static constexpr int kHopSize = 2048;

    SpectralAnalysis();

    void prepare (double sampleRate);
    void reset() noexcept;

    // Voice and song enter their rings; true when the hop is due (then call runHop).
    bool pushSample (float voice, float song) noexcept;
    // The engine's output for the sample just analysed.
    void pushOutput (float out) noexcept;
    // songGiven: the call had a song input at all.
    void runHop (bool songGiven) noexcept;

    std::array<float, kBands> specIn, specOut;
    float clarity = -1.0f;
    bool songPresent = false;
    Chroma voiceChroma, songChroma;

private:
    static constexpr int kSize = kAnalysisFftSize;
    static constexpr int kThirdOctaves = 15;
    static constexpr int kHistoryRows = 34;

    struct BinRange
    {
        int begin = 1, end = 2;
    };
    using Row = std::array<float, kThirdOctaves>;

    void transform (const std::array<float, kSize>& ring) noexcept;
    void transformOutput() noexcept;
    void updateSpectrum (std::array<float, kBands>& spectrum) const noexcept;
    void thirdOctaveRow (Row& row) const noexcept;
    void updateClarity() noexcept;

    MagnitudeTransform fft;
    std::array<float, kSize> window;
    std::array<float, MagnitudeTransform::bins> buffer{}; // magnitudes of the last transform
    std::array<float, kSize> voiceRing{}, songRing{}, outputRing{};
    int writePos = 0;
    int silentOutputs = 0; // the newest outputs that were exactly 0: from kSize on the ring is silent
    int hopCounter = 0;
    float songPower = 0.0f;

    double sampleRate = 48000.0;
    std::array<BinRange, kBands> bandBins;
    std::array<BinRange, kThirdOctaves> thirdOctaveBins;

    std::array<Row, kHistoryRows> voiceRows{}, outputRows{};
    int rowIndex = 0;
    float clarityState = -1.0f;
};

} // namespace ostrel
