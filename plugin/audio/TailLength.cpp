/*
 * Estimates from the settings alone how long sound rings on: a base for the engine plus the longer
 * of the delay and reverb tails. With delay into reverb, delayTail() adds the reverb's time to its
 * own.
 */
#include "plugin/audio/TailLength.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kDelayBeats[] { 0.25, 0.5, 0.75, 1.0, 1.5, 2.0, 4.0 };

double reverbTail (const TailInputs& in) noexcept
{
    // Written as a negated test so that NaN counts as off.
    if (! (in.rvbOn > 0.5f))
        return 0.0;
    const auto size = std::clamp ((double) in.rvbSize, 0.0, 100.0) / 100.0;
    return (0.4 + 3.6 * std::pow (size, 1.5)) * (in.rvbShimmer > 0.0f ? 1.5 : 1.0) + in.rvbPre / 1000.0;
}

double delayTail (const TailInputs& in, double reverb) noexcept
{
    if (! (in.dlyOn > 0.5f))
        return 0.0;
    const auto bpm = std::isfinite (in.bpm) ? std::clamp ((double) in.bpm, 30.0, 300.0) : 120.0;
    const auto time = kDelayBeats[std::clamp ((int) in.dlyTime, 0, 6)] * 60.0 / bpm;
    const auto feedback = std::clamp ((double) in.dlyFb, 0.0, 95.0) / 100.0 * 0.92;
    // Counts repeats until the echo has fallen to 0.001, or -60 dB: a setting of 30 gives a
    // feedback of 0.276 and about 6.4 repeats. The test keeps the logarithm away from 0.
    const auto repeats = feedback > 0.01 ? 1.0 + std::log (0.001) / std::log (feedback) : 2.0;
    return time * repeats + (in.dlyWash > 0.0f ? reverb : 0.0);
}
} // namespace

double tailSeconds (const TailInputs& in) noexcept
{
    double base = 0.5;
    if (in.engMode > 0.5f)
    {
        if (in.freeze > 0.5f)
            return 30.0;
        base = std::max (0.5, 2.0 * in.feedback / 95.0 + 0.5);
    }

    const auto reverb = reverbTail (in);
    return std::min (60.0, base + std::max (delayTail (in, reverb), reverb));
}
