#pragma once

#include <vector>

// Whether the lead pitch shifter's latency is part of the latency the host is told.
constexpr bool shifterLatencyApplies (bool fixedLat, bool pitchOn, bool pitchKeep) noexcept
{
    return fixedLat || (pitchOn && pitchKeep);
}

// Delays the lead by the lead pitch shifter's latency whenever the processor reports that latency,
// with a 15 ms equal-power crossfade when that changes. It stands in for the tune stage's own delay,
// which the tune stage takes over when it is built, so that the lead stays in step with the latency
// the host is told.
class LeadLatencyDelay
{
public:
    // Sizes the delay for the rate; the crossfade starts settled at `delayed`.
    void prepare (double sampleRate, bool delayed);
    // Clears the delay line; the crossfade jumps to its target.
    void reset() noexcept;

    // The target of the crossfade, per chunk.
    void setDelayed (bool delayed) noexcept { target = delayed ? 1.0f : 0.0f; }
    void process (float* left, float* right, int n) noexcept;

    // Undelayed and not fading: the lead passes as it is.
    bool isUndelayed() const noexcept { return mix <= 0.0f && target <= 0.0f; }
    int length() const noexcept { return (int) ringLeft.size(); }

private:
    std::vector<float> ringLeft, ringRight;
    int position = 0;
    float mix = 0.0f, target = 0.0f, step = 1.0f;
};
