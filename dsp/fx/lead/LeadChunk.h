#pragma once

#include "dsp/fx/VocalFxParams.h"

#include <cstdint>

namespace ostrel::lead
{
// What the lead stages read for a chunk: the settings, the voice's pitch and key, the transport, the
// per-sample step of every on/off fade (15 ms) and the count of chunks begun so far.
struct LeadChunk
{
    const VocalFxParams* params = nullptr;
    const float* pitchTrack = nullptr; // Hz per sample, 0 unvoiced
    float heldPitch = 0.0f;
    int keyRoot = 0, keyScale = 0;
    int beatsPerBar = 4;
    double bpm = 120.0;
    double beatsPerSample = 120.0 / 60.0 / 48000.0;
    double beatPos = 0.0;
    float fadeStep = 0.0f;
    std::uint64_t serial = 0;
};

// A 0..100 setting as 0..1.
inline float percent (float value) noexcept
{
    return value / 100.0f;
}

// The chunk in which a stage with a history last ran.
struct LastRun
{
    std::uint64_t chunk = 0;

    // Whether the stage skipped a chunk since (it was off or the effects were idle), so that its
    // history is stale; records the current chunk.
    bool resumesAfterGap (std::uint64_t serial) noexcept
    {
        const auto gap = chunk + 1 < serial;
        chunk = serial;
        return gap;
    }
};
} // namespace ostrel::lead
