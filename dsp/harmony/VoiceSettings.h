#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace ostrel
{
// One harmony voice of the natural-harmony renderer, built per chunk.
struct HarmonyVoiceSettings
{
    bool on = false;
    float level = 0.8f;   // 0..1
    float pan = 0.0f;     // -1..1
    float detune = 8.0f;  // cents
    float drift = 20.0f;  // 0..100
    float formant = 0.0f; // semitones
};

// A voice from its record's values: level and pan in percent, detune in cents, drift 0..100, formant in
// semitones.
constexpr HarmonyVoiceSettings harmonyVoiceFrom (bool on, float levelPercent, float panPercent, float detuneCents,
                                                 float drift, float formantSemitones) noexcept
{
    return {on, levelPercent / 100.0f, panPercent / 100.0f, detuneCents, drift, formantSemitones};
}

// Singer characters.
struct Singer
{
    static constexpr int classic = 0;
    static constexpr int natural = 1;
    static constexpr int studio = 2;
    static constexpr int synthetic = 3;
};

// How the harmony voices are sung, built per chunk; the defaults are the parameters' defaults.
struct SingerSettings
{
    int singer = Singer::natural;
    float singSep = 0.65f;    // 0..1
    float singExpr = 0.42f;   // 0..1
    float singBreath = 0.30f; // 0..1
    bool recordBalance = true;
};

// From the plain values of "singer", "singSep", "singExpr", "singBreath" (percent) and "hBal".
constexpr SingerSettings singerSettingsFrom (float singer, float singSep, float singExpr, float singBreath,
                                             float hBal) noexcept
{
    const auto character = (singer > -1.0e6f && singer < 1.0e6f) ? static_cast<int> (singer) : 0;
    return {std::clamp (character, Singer::classic, Singer::synthetic), singSep / 100.0f, singExpr / 100.0f,
            singBreath / 100.0f, hBal > 0.5f};
}

// Glide scale per arrangement: As set, Tight Pop, Soul / R&B, Gospel, Electronic, Cinematic, Minimal.
inline constexpr std::array<double, 7> kArrGlide{1.0, 0.75, 1.8, 1.0, 0.25, 2.0, 1.0};

// Per-sample glide coefficient of a harmony voice's note for the harmony glide in ms and the arrangement.
inline double glideCoefficient (float hGlideMs, int arrange, double sampleRate) noexcept
{
    const auto scale = kArrGlide[(std::size_t) std::clamp (arrange, 0, 6)];
    const auto glideMs = std::max (0.0, (double) hGlideMs * scale);
    return 3.0 / ((glideMs / 1000.0 + 0.004) * sampleRate);
}
} // namespace ostrel
