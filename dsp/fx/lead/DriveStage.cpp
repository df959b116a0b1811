// Stage 2, drive: tube, fold and fuzz shapers at four times the rate with antiderivative
// anti-aliasing, or a bit crusher; level-matched, mixed, and faded in and out over 15 ms.
#include "dsp/fx/lead/DriveShapes.h"
#include "dsp/fx/lead/LeadSignal.h"
#include "dsp/fx/lead/VocalFX.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{
using lead::DriveShape;

namespace
{
constexpr int kCrush = 3;

DriveShape shapeOf (int distType) noexcept
{
    return distType <= 0 ? DriveShape::tube : distType == 1 ? DriveShape::fold : DriveShape::fuzz;
}
} // namespace

void VocalFX::drive (float* left, float* right, int n) noexcept
{
    const auto type = std::clamp (params->distType, 0, kCrush);
    const auto shape = shapeOf (type);
    const auto makeup = shape == DriveShape::tube ? tubeMakeup * 1.6 : 1.0;
    float* channels[]{left, right};

    for (int i = 0; i < n; ++i)
    {
        driveLevel = lead::stepToward (driveLevel, driveTarget, fadeStep);
        const float x[]{lead::safeSample (left[i]), lead::safeSample (right[i])};

        if (driveLevel <= 0.0f)
        {
            drivePrimed = false;
            for (size_t c = 0; c < 2; ++c)
            {
                drivePrev[c] = (double) x[c] * driveGain;
                driveDc[c] = 0.0f;
                channels[c][i] = x[c];
            }
            continue;
        }

        float shaped[2]{};
        if (type == kCrush)
        {
            // Sample-and-hold plus quantisation; a shaper chosen later starts from fresh states.
            drivePrimed = false;
            if (++crushCount >= crushHold)
            {
                crushCount = 0;
                for (size_t c = 0; c < 2; ++c)
                    crushHeld[c] = std::round (x[c] * crushLevels) / crushLevels;
            }
            for (size_t c = 0; c < 2; ++c)
            {
                shaped[c] = crushHeld[c];
                drivePrev[c] = (double) x[c] * driveGain;
            }
        }
        else
        {
            if (!drivePrimed)
            {
                for (size_t c = 0; c < 2; ++c)
                {
                    drivePrev[c] = (double) x[c] * driveGain;
                    driveUp[c].fill (x[c]);
                    driveDown[c].fill ((float) (lead::shapeValue (shape, drivePrev[c]) * makeup));
                    driveDc[c] = 0.0f;
                }
                drivePrimed = true;
            }
            for (size_t c = 0; c < 2; ++c)
            {
                std::array<float, 4> fast{};
                driveUp[c].upsample (x[c], fast);
                for (auto& s : fast)
                {
                    const auto v = (double) s * driveGain;
                    s = (float) (lead::antialiasedShape (shape, v, drivePrev[c]) * makeup);
                    drivePrev[c] = v;
                }
                shaped[c] = driveDown[c].downsample (fast);

                // An asymmetric shape (the tube's) adds an offset that follows the voice's level: taken
                // off below 20 Hz.
                driveDc[c] += (shaped[c] - driveDc[c]) * driveDcCoeff;
                shaped[c] -= driveDc[c];
            }
        }

        driveInLevel += ((x[0] * x[0] + x[1] * x[1]) * 0.5f - driveInLevel) * 0.0003f;
        driveOutLevel += ((shaped[0] * shaped[0] + shaped[1] * shaped[1]) * 0.5f - driveOutLevel) * 0.0003f;
        const auto match =
            std::clamp (1.25f * std::sqrt ((driveInLevel + 1.0e-9f) / (driveOutLevel + 1.0e-9f)), 0.1f, 2.0f);
        driveMatch += (match - driveMatch) * (driveLevel < 1.0f ? 0.01f : 0.001f);

        for (size_t c = 0; c < 2; ++c)
        {
            auto y = x[c] + (driveMatch * shaped[c] - x[c]) * distMixGain;
            if (driveLevel < 1.0f)
                y = x[c] + driveLevel * (y - x[c]);
            channels[c][i] = lead::finiteOrZero (y);
        }
    }
}
} // namespace ostrel
