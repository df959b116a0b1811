#pragma once

namespace ostrel
{

// The space effects of one chain (tone, double, chorus, widen, delay, reverb) with its leveller.
class SpaceFX
{
public:
    void prepare (double newSampleRate);
    void reset();

    double sampleRate = 48000.0;
};

} // namespace ostrel
