// Level matching for listening: wet solo keeps the level the full mix had, and eyes-off compare keeps
// the output at the level of the dry input.
#include "plugin/audio/AudioPath.h"

#include <cmath>
#include <limits>

namespace
{
// Sample counts only need to tell a few seconds apart; held below overflow.
constexpr int kCountLimit = std::numeric_limits<int>::max() / 2;

int addCapped (int count, int n) noexcept
{
    return juce::jmin (kCountLimit, count + n);
}

float decibels (double gain) noexcept
{
    return (float) (20.0 * std::log10 (juce::jmax (gain, 1.0e-6)));
}
} // namespace

void AudioPath::matchWetSolo (int n, bool wetSolo) noexcept
{
    const auto rate = sampleRateOrDefault();
    auto* left = engineBuffer.getWritePointer (0);
    auto* right = engineBuffer.getWritePointer (1);

    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += (double) left[i] * left[i] + (double) right[i] * right[i];
    const auto power = sum / (2.0 * juce::jmax (1, n));
    const auto slow = 1.0 - std::exp (-n / (3.0 * rate));
    const auto fast = 1.0 - std::exp (-n / (0.3 * rate));

    auto target = 1.0;
    if (wetSolo)
    {
        // The solo level is learnt once the first 60 ms have passed, quickly for half a second.
        const auto settle = (int) (0.06 * rate);
        if (power > 1.0e-7 && soloCount >= settle)
        {
            const auto w = soloLevel <= 0.0 ? 1.0 : soloCount < settle + (int) (0.5 * rate) ? fast : slow;
            soloLevel += w * (power - soloLevel);
        }
        soloCount = addCapped (soloCount, n);
        if (soloRef > 0.0 && soloLevel > 0.0)
            target = juce::jlimit (0.125, 8.0, std::sqrt (soloRef / soloLevel));
    }
    else
    {
        if (power > 1.0e-7)
            soloRef += (soloRef <= 0.0 ? 1.0 : slow) * (power - soloRef);
        soloCount = 0;
        soloLevel = 0.0;
    }

    if (juce::exactlyEqual (soloGain, 1.0) && juce::exactlyEqual (target, 1.0))
    {
        publishedValues.soloDb.store (0.0f);
        return;
    }

    const auto k = 1.0 - std::exp (-1.0 / (0.1 * rate));
    for (int i = 0; i < n; ++i)
    {
        soloGain += (target - soloGain) * k;
        if (juce::exactlyEqual (target, 1.0) && std::abs (soloGain - 1.0) < 1.0e-5)
            soloGain = 1.0;
        const auto gain = (float) soloGain;
        left[i] *= gain;
        right[i] *= gain;
    }
    publishedValues.soloDb.store (decibels (soloGain));
}

AudioPath::EyesOffTarget AudioPath::eyesOffTarget (bool on) noexcept
{
    // A fresh compare restarts the fast phase of the level estimates.
    if (pathRequests.eoFresh.exchange (false) && eoCount > 0)
        eoCount = 1;

    if (on && eoCount != 0 && eoDryLevel > 1.0e-12 && eoOutLevel > 1.0e-12)
        return { juce::jlimit (0.2512, 3.981, std::sqrt (eoDryLevel / eoOutLevel)), true };
    return { on ? eoGain : 1.0, false };
}

// An idle chunk never has eyes-off compare on, so it only ever takes the first branch.
void AudioPath::measureEyesOff (int n, bool on, const EyesOffTarget& target, const OutputLevels& levels) noexcept
{
    if (! on)
    {
        eoCount = 0;
        eoOutLevel = eoDryLevel = 0.0;
    }
    else
    {
        const auto samples = 2.0 * juce::jmax (1, n);
        const auto dry = levels.dry / samples;
        if (dry > 1.0e-8)
        {
            const auto rate = sampleRateOrDefault();
            const auto seconds = eoCount < (int) (0.5 * rate) ? 0.3 : 3.0;
            const auto c = eoCount == 0 ? 1.0 : 1.0 - std::exp (-n / (rate * seconds));
            eoOutLevel += c * (levels.output / samples - eoOutLevel);
            eoDryLevel += c * (dry - eoDryLevel);
            eoCount = addCapped (eoCount, n);
        }
    }
    publishedValues.eoDb.store (decibels (on && target.measurable ? target.gain : eoGain));
}
