#pragma once

#include "dsp/fx/FxParams.h"

#include <algorithm>
#include <span>

namespace ostrel::space
{
// What the stages of one space chain read for a chunk: the chain's settings, the transport, the
// per-sample step of every on/off fade (20 ms) and the leveller's gains for the sends.
struct SpaceChunk
{
    const FxParams* params = nullptr;
    double bpm = 120.0;
    double beatPos = 0.0;
    int beatsPerBar = 4;
    bool playing = false;
    float fadeStep = 1.0f / 960.0f;
    std::span<const float> levelGains; // the leveller's, from the chunk's first sample

    // Send gain of sample i. The buffer reaching the stages is levelled; "Space From Dry Voice" takes
    // the leveller's gain back off the sends so they follow the voice as sung.
    float sendGain (int i) const noexcept
    {
        if (!params->lvlSpace || i >= (int) levelGains.size())
            return 1.0f;
        return 1.0f / std::max (levelGains[(size_t) i], 1.0e-3f);
    }
};
} // namespace ostrel::space
