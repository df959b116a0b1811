#pragma once

#include <array>

namespace ostrel
{

using PitchHistogram = std::array<float, 12>;

// Probe-tone profiles (index = interval above the tonic): Krumhansl-Kessler for all notes, and
// profiles of sung melody notes.
extern const std::array<double, 12> kMajProf, kMinProf, kMelMaj, kMelMin;

// Pearson correlation of h rotated to root with profile; 0 for a flat histogram.
double correlate (const PitchHistogram& h, const std::array<double, 12>& profile, int root) noexcept;

// Fit of the key (root, minor) to the all-notes, sung-notes and bass histograms.
double keyScore (const PitchHistogram& all, const PitchHistogram& sung, const PitchHistogram& bass, int root,
                 bool minor) noexcept;

struct KeyChoice
{
    int root = 0;
    int minor = 1;
    float confidence = 0.0f;
    double best = -2.0, second = -2.0;
};

// Best of the 24 keys (roots 0..11, major before minor; the earlier key wins ties).
KeyChoice bestKey (const PitchHistogram& all, const PitchHistogram& sung, const PitchHistogram& bass) noexcept;

} // namespace ostrel
