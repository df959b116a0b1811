#pragma once

#include "dsp/vocoder/EngineParams.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{

// The values the engine actually uses for the fields of a record built anywhere, in range or not.
namespace used
{
constexpr int numScales = 6;
constexpr int numCarriers = 13;

constexpr int scale (const EngineParams& p) noexcept { return std::clamp (p.scale, 0, numScales - 1); }
constexpr int bands (const EngineParams& p) noexcept { return std::clamp (p.bands, 8, 64); }
constexpr int carrier (const EngineParams& p, int lane) noexcept
{
    return std::clamp (p.carrier[lane], 0, numCarriers - 1);
}
constexpr int seqRate (const EngineParams& p) noexcept { return std::clamp (p.seqRate, 0, 3); }
constexpr int seqSteps (const EngineParams& p) noexcept { return std::clamp (p.seqSteps, 4, 32); }
constexpr int echoTime (const EngineParams& p) noexcept { return std::clamp (p.echoTime, 0, 6); }
constexpr float echoFeedback (const EngineParams& p) noexcept { return std::min (p.feedback / 50.0f, 0.95f); }

constexpr int beatsPerBar (const Transport& t) noexcept { return std::clamp (t.beatsPerBar, 1, 16); }
// A tempo below 30 (or none at all, or not a number) counts as 30.
inline double tempo (const Transport& t) noexcept { return std::isfinite (t.bpm) ? std::clamp (t.bpm, 30.0, 300.0) : 30.0; }
} // namespace used

} // namespace ostrel
