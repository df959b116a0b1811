#pragma once

#include "dsp/fx/PlainFields.h"

namespace ostrel
{
// Settings of the vocal leveller of one effect chain.
struct LevelParams
{
    bool on = false;
    float ride = 0.0f; // 0..100
    float comp = 0.0f; // 0..100
    float harm = 0.0f; // 0..100, presence lift ("Level Fingerprint")
    float dess = 0.0f; // 0..100
};

inline constexpr std::array<PlainField<LevelParams>, 5> kLevelFields{{
    {"lvlOn", &LevelParams::on},
    {"lvlRide", &LevelParams::ride},
    {"lvlComp", &LevelParams::comp},
    {"lvlHarm", &LevelParams::harm},
    {"lvlDess", &LevelParams::dess},
}};

inline LevelParams levelParamsFrom (std::span<const float, kLevelFields.size()> plainValues) noexcept
{
    return recordFrom (kLevelFields, plainValues);
}
} // namespace ostrel
