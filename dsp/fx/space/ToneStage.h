#pragma once

#include "dsp/core/Biquad.h"
#include "dsp/fx/space/SpaceChunk.h"

#include <array>

namespace ostrel::space
{
// Stage 0, tone: resonant low and high cuts, body, presence and air bands, a biased tanh drive with
// DC blocking, and a level match that keeps the stage as loud as its input.
class ToneStage
{
public:
    void prepare (double newSampleRate) noexcept
    {
        sampleRate = newSampleRate;
        reset();
    }
    void reset() noexcept
    {
        fade = 0.0f;
        clear();
        made = {};
    }
    void process (const SpaceChunk& chunk, float* left, float* right, int n) noexcept;

    float fadeLevel() const noexcept { return fade; } // 0 silent .. 1 fully in
    float matchGain() const noexcept { return match; }
    bool remakesSections() const noexcept { return made.dirty; } // at the next chunk, whatever its settings

private:
    // The settings the sections were made for; the next chunk remakes them when any differs.
    struct Settings
    {
        float low = -1.0f, high = -1.0f, resonance = -1.0f, body = -1.0f, presence = -1.0f, air = -1.0f;
        bool dirty = true;
    };

    void clear() noexcept;
    void updateCoefficients (const Settings& wanted) noexcept;

    double sampleRate = 48000.0;
    float fade = 0.0f;
    // Low cut 1, low cut 2, body, presence, high cut, air per channel.
    std::array<Biquad, 6> sectionsLeft{}, sectionsRight{};
    Settings made;
    std::array<float, 2> dcBlock{};
    double inLevel = 0.0, outLevel = 0.0;
    float match = 1.0f;
};
} // namespace ostrel::space
