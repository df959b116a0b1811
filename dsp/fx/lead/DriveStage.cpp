/*
 * Distorts a stereo block in place, sample by sample, with the gains and crusher settings that
 * beginChunk derives. Each sample passes through either an oversampled shaper or the crusher, is
 * scaled by a running loudness match and is then blended with the dry input. Filter,
 * previous-sample and level states carry over between calls, so blocks must arrive in order.
 */
#include "dsp/fx/lead/DriveStage.h"

#include "dsp/fx/lead/DriveShapes.h"

#include <algorithm>
#include <cmath>

namespace ostrel::lead
{
namespace
{
constexpr int kCrush = 3;

DriveShape shapeOf (int distType) noexcept
{
    return distType <= 0 ? DriveShape::tube : distType == 1 ? DriveShape::fold : DriveShape::fuzz;
}
} // namespace

void DriveStage::process (const LeadChunk& chunk, float* left, float* right, int n) noexcept
{
    const auto type = std::clamp (chunk.params->distType, 0, kCrush);
    const auto shape = shapeOf (type);
    const auto makeup = shape == DriveShape::tube ? tubeMakeup * 1.6 : 1.0;
    float* channels[]{left, right};

    for (int i = 0; i < n; ++i)
    {
        level = stepToward (level, target, chunk.fadeStep);
        const float x[]{safeSample (left[i]), safeSample (right[i])};

        // Once faded out, the dry sample passes and primed is cleared, so the next fade-in does
        // not start from old resampler contents.
        if (level <= 0.0f)
        {
            primed = false;
            for (size_t c = 0; c < 2; ++c)
            {
                prev[c] = (double) x[c] * driveGain;
                dc[c] = 0.0f;
                channels[c][i] = x[c];
            }
            continue;
        }

        float shaped[2]{};
        if (type == kCrush)
        {
            // Sample-and-hold plus quantisation; a shaper chosen later starts from fresh states.
            primed = false;
            // The test is >= because hold can shrink between chunks while crushCount is already
            // past it. At half drive a value lasts 13 samples.
            if (++crushCount >= hold)
            {
                crushCount = 0;
                for (size_t c = 0; c < 2; ++c)
                    crushHeld[c] = std::round (x[c] * levels) / levels;
            }
            for (size_t c = 0; c < 2; ++c)
            {
                shaped[c] = crushHeld[c];
                prev[c] = (double) x[c] * driveGain;
            }
        }
        else
        {
            // Start as if the present sample had been held, so the filters do not jump from
            // unrelated values.
            if (!primed)
            {
                for (size_t c = 0; c < 2; ++c)
                {
                    prev[c] = (double) x[c] * driveGain;
                    up[c].fill (x[c]);
                    down[c].fill ((float) (shapeValue (shape, prev[c]) * makeup));
                    dc[c] = 0.0f;
                }
                primed = true;
            }
            for (size_t c = 0; c < 2; ++c)
            {
                std::array<float, 4> fast{};
                up[c].upsample (x[c], fast);
                for (auto& s : fast)
                {
                    const auto v = (double) s * driveGain;
                    s = (float) (antialiasedShape (shape, v, prev[c]) * makeup);
                    // The next sub-sample's average starts here, so prev must advance on all four.
                    prev[c] = v;
                }
                shaped[c] = down[c].downsample (fast);

                // An asymmetric shape (the tube's) adds an offset that follows the voice's level: taken
                // off below 20 Hz.
                dc[c] += (shaped[c] - dc[c]) * dcCoeff;
                shaped[c] -= dc[c];
            }
        }

        inLevel += ((x[0] * x[0] + x[1] * x[1]) * 0.5f - inLevel) * 0.0003f;
        outLevel += ((shaped[0] * shaped[0] + shaped[1] * shaped[1]) * 0.5f - outLevel) * 0.0003f;
        // The 1.0e-9 terms prevent a division by zero in silence. Mean squares of 0.04 in and 0.16
        // out give 1.25 * 0.5 = 0.625.
        const auto wanted = std::clamp (1.25f * std::sqrt ((inLevel + 1.0e-9f) / (outLevel + 1.0e-9f)), 0.1f, 2.0f);
        // The match moves ten times faster during a fade, when the effect is only partly heard.
        match += (wanted - match) * (level < 1.0f ? 0.01f : 0.001f);

        for (size_t c = 0; c < 2; ++c)
        {
            auto y = x[c] + (match * shaped[c] - x[c]) * mixGain;
            if (level < 1.0f)
                y = x[c] + level * (y - x[c]);
            channels[c][i] = finiteOrZero (y);
        }
    }
}
} // namespace ostrel::lead
