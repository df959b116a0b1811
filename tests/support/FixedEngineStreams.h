#pragma once

#include "plugin/PluginProcessor.h"

#include <array>
#include <limits>

namespace ostrel::test
{
// Stands in for the engine's pitch and voice-shift streams: a steady sung pitch and a fixed shift per
// harmony voice (NaN: the voice is off).
struct FixedEngineStreams : OstrelProcessor::EngineStreamOverride
{
    static constexpr float off = std::numeric_limits<float>::quiet_NaN();

    float pitchHz = 0.0f;
    std::array<float, 8> shifts { off, off, off, off, off, off, off, off };

    void replace (float* pitch, float* voiceShifts, int n) noexcept override
    {
        for (int i = 0; i < n; ++i)
        {
            pitch[i] = pitchHz;
            for (size_t k = 0; k < shifts.size(); ++k)
                voiceShifts[(size_t) i * shifts.size() + k] = shifts[k];
        }
    }
};
} // namespace ostrel::test
