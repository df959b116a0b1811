/*
 * Rates how well pitch-class histograms fit the 24 major and minor keys and picks the best one.
 * bestKey calls keyScore for each key, and keyScore joins correlations from correlate with a bass
 * bonus and a charge for notes outside the scale. The functions keep no state. The overall size of
 * the histograms hardly matters, but sung must be in the same units as all, because it is
 * subtracted from it and divided by its total.
 */
#include "dsp/analysis/KeyScoring.h"

#include "dsp/analysis/Scales.h"
#include "dsp/core/PitchClass.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ostrel
{

const std::array<double, 12> kMajProf{6.35, 2.23, 3.48, 2.33, 4.38, 4.09, 2.52, 5.19, 2.39, 3.66, 2.29, 2.88};
const std::array<double, 12> kMinProf{6.33, 2.68, 3.52, 5.38, 2.60, 3.53, 2.54, 4.75, 3.98, 2.69, 3.34, 3.17};
const std::array<double, 12> kMelMaj{18.13, 2.70, 15.02, 2.76, 16.21, 4.93, 2.87, 15.98, 2.80, 11.56, 2.74, 4.32};
const std::array<double, 12> kMelMin{20.05, 2.88, 6.87, 13.11, 2.83, 13.06, 2.80, 18.26, 3.78, 2.88, 10.33, 3.15};

double correlate (const PitchHistogram& h, const std::array<double, 12>& profile, int root) noexcept
{
    double meanX = 0.0, meanP = 0.0;
    for (int i = 0; i < 12; ++i)
    {
        // Reading from root upwards puts the tonic at profile index 0: with root 9, i = 3 reads
        // pitch class 0.
        meanX += h[(size_t) pitchClass (root + i)];
        meanP += profile[(size_t) i];
    }
    meanX /= 12.0;
    meanP /= 12.0;

    double cov = 0.0, varX = 0.0, varP = 0.0;
    for (int i = 0; i < 12; ++i)
    {
        const double dx = h[(size_t) pitchClass (root + i)] - meanX;
        const double dp = profile[(size_t) i] - meanP;
        cov += dx * dp;
        varX += dx * dx;
        varP += dp * dp;
    }
    // An empty or flat histogram has no variance, and dividing by it would give NaN, which would
    // upset the comparisons in bestKey.
    if (varX <= 1e-12)
        return 0.0;
    return cov / std::sqrt (varX * varP);
}

double keyScore (const PitchHistogram& all, const PitchHistogram& sung, const PitchHistogram& bass, int root,
                 bool minor) noexcept
{
    const double total = std::accumulate (all.begin(), all.end(), 0.0);

    // Minor counts the raised seventh as in the scale but charges the smaller of the two sevenths.
    double outside = 0.0;
    for (int pc = 0; pc < 12; ++pc)
    {
        const int interval = pitchClass (pc - root);
        const bool in = scaleHasPc (minor ? scaleMinor : scaleMajor, 0, interval) || (minor && interval == 11);
        if (!in)
            outside += all[(size_t) pc];
    }
    // In A minor with G at 0.3 and G sharp at 0.1, only 0.1 is charged, so using one form of the
    // seventh costs nothing.
    if (minor)
        outside += std::min (all[(size_t) pitchClass (root + 11)], all[(size_t) pitchClass (root + 10)]);

    PitchHistogram rest{};
    for (size_t i = 0; i < 12; ++i)
        rest[i] = std::max (all[i] - sung[i], 0.0f);

    const auto& allProfile = minor ? kMinProf : kMajProf;
    const double sungShare = total > 1e-9 ? std::accumulate (sung.begin(), sung.end(), 0.0) / total : 0.0;
    double s = 0.0;
    if (total <= 1e-9 || sungShare < 0.0)
    {
        s = correlate (all, allProfile, root);
    }
    else
    {
        // The sung share sets the blend: 0.3 gives 0.3 of the melody fit plus 0.7 of the fit of
        // the rest. A part of 2 % or less is left out, as its correlation would rest on almost no
        // evidence.
        const double u = std::min (sungShare, 1.0);
        if (u > 0.02)
            s += u * correlate (sung, minor ? kMelMin : kMelMaj, root);
        if (u < 0.98)
            s += (1.0 - u) * correlate (u > 0.02 ? rest : all, allProfile, root);
    }

    const double bassMax = *std::max_element (bass.begin(), bass.end());
    // The strongest bass note on the root earns the full 0.35, and 10 % of the weight outside the
    // scale costs 0.2. The floor under bassMax turns an empty bass into no bonus.
    return s + 0.35 * bass[(size_t) pitchClass (root)] / std::max (1e-9, bassMax) -
           2.0 * (total > 1e-9 ? outside / total : 0.0);
}

KeyChoice bestKey (const PitchHistogram& all, const PitchHistogram& sung, const PitchHistogram& bass) noexcept
{
    KeyChoice choice;
    for (int root = 0; root < 12; ++root)
    {
        for (int minor = 0; minor < 2; ++minor)
        {
            const double score = keyScore (all, sung, bass, root, minor != 0);
            if (score > choice.best)
            {
                choice.second = choice.best;
                choice.best = score;
                choice.root = root;
                choice.minor = minor;
            }
            else if (score > choice.second)
            {
                choice.second = score;
            }
        }
    }
    // Both the lead and the fit count: best 0.8 and second 0.7 give 0.4 + 0.4 = 0.8. With empty
    // histograms all scores are 0, so root 0 major is returned with confidence 0.
    choice.confidence = (float) std::clamp ((choice.best - choice.second) * 4.0 + 0.5 * choice.best, 0.0, 1.0);
    return choice;
}

} // namespace ostrel
