#pragma once

#include "dsp/core/FloatRing.h"
#include "dsp/fx/lead/LeadChunk.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ostrel::lead
{
// Stage 5, glitch: at random grid slots, replays the fragment just before the slot start, forward or
// reversed, looping it until the next slot.
class GlitchStage
{
public:
    // The fragment being replayed.
    struct Fragment
    {
        std::int64_t slot = -1;
        int length = 0;   // fragment length M
        int position = 0; // e
        int elapsed = 0;  // a
        int mix = 0;      // h, 0..96
        bool reverse = false;
        bool active = false;
    };

    void prepare (double newSampleRate)
    {
        sampleRate = newSampleRate;
        for (auto* ring : {&ringL, &ringR})
            ring->resize ((int) std::ceil (5.0 * newSampleRate));
    }
    // The random generator keeps running; serial: the chunks begun so far.
    void reset (std::uint64_t serial) noexcept
    {
        for (auto* ring : {&ringL, &ringR})
            ring->clear();
        fragment = {};
        history = 0;
        level = 0.0f;
        lastRun.chunk = serial;
    }
    void beginChunk (const VocalFxParams& p) noexcept
    {
        slotsPerBeat = kGlitchSlotsPerBeat[(size_t) std::clamp (p.glitchRate, 0, 4)];
    }
    void process (const LeadChunk& chunk, float* left, float* right, int n) noexcept;
    void repair() noexcept {} // its running values are counts and a ring

    float fadeLevel() const noexcept { return level; }
    const Fragment& replaying() const noexcept { return fragment; }
    int ringLength() const noexcept { return ringL.size(); }

private:
    double sampleRate = 48000.0;
    float level = 0.0f; // on/off ramp
    FloatRing ringL, ringR;
    Fragment fragment;
    int history = 0; // samples written since the glitch last started, up to the ring's length
    std::uint32_t random = 0x9E3779B9u;
    LastRun lastRun;
    double slotsPerBeat = 4.0;
};
} // namespace ostrel::lead
