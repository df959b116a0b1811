#pragma once

#include <array>

namespace ostrel
{

// Pitch-class profile of one spectrum: chroma sums to 1 when found, bass marks the lowest strong
// peak below 300 Hz, usable > 0.5 means the spectrum held enough tonal energy to rely on.
struct Chroma
{
    std::array<float, 12> chroma{};
    std::array<float, 12> bass{};
    float usable = 0.0f;

    bool isUsable() const noexcept { return usable > 0.5f; }
};

constexpr int kAnalysisFftSize = 4096;

// Reduces the magnitudes of a 4096-point transform (bins 0..2047 read) at sampleRate to a chroma.
void spectrumToChroma (const float* magnitudes, double sampleRate, Chroma& out) noexcept;

} // namespace ostrel
