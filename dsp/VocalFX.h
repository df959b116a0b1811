#pragma once

namespace ostrel
{

// The seven lead effects of the chain: tune, ring, drive, metal, sweep, glitch and tape.
class VocalFX
{
public:
    void prepare (double newSampleRate);
    void reset();

    // Lead pitch-shifter latency in samples at the prepared rate.
    static int shifterLatencyFor (double sampleRate);

    double sampleRate = 48000.0;
    int shifterLatency = shifterLatencyFor (48000.0);
};

} // namespace ostrel
