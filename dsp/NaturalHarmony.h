#pragma once

namespace ostrel
{

// The "Real voices" renderer: harmony voices resynthesised from the singer's own voice.
class NaturalHarmony
{
public:
    void prepare (double newSampleRate);
    void reset();

    // The renderer's output is late by this many samples at the given rate.
    static int latencyFor (double sampleRate);

    double sampleRate = 48000.0;
    int latency = latencyFor (48000.0);
};

} // namespace ostrel
