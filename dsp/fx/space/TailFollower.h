#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ostrel::space
{
// Follows the tail of a stage with a feedback path (delay, reverb) so that the chain can idle once it
// has died: the stage runs while on or still sounding, and is silent once its output has stayed
// below -120 dB for longer than a limit.
struct TailFollower
{
    float peak = 0.0f; // of this chunk's output
    std::int64_t silentCount = 0;
    bool silent = true;
    bool run = false;

    void reset() noexcept
    {
        peak = 0.0f;
        silentCount = 0;
        silent = true;
    }
    void beginChunk (bool on) noexcept { run = on || !silent; }
    void hear (float left, float right) noexcept { peak = std::max ({peak, std::abs (left), std::abs (right)}); }

    // After the chain; sounding: the stage is on or fading. True when the tail has just fallen silent.
    bool follow (bool sounding, int n, std::int64_t limit) noexcept
    {
        const auto wasSilent = silent;
        if (run)
        {
            if (sounding || peak >= 1.0e-6f)
                silentCount = 0;
            else
                silentCount += n;
            silent = silentCount > limit;
        }
        peak = 0.0f;
        return run && silent && !wasSilent;
    }
};
} // namespace ostrel::space
