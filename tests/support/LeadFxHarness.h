#pragma once

#include "dsp/fx/lead/VocalFX.h"

#include <algorithm>
#include <vector>

namespace ostrel::test
{
// A prepared VocalFX run as the audio path runs it: chunk inputs, set-up, then the stages in order.
struct LeadFxHarness
{
    static constexpr int block = 256;

    VocalFX fx;
    VocalFxParams params;
    double rate;
    double bpm = 120.0;
    int beatsPerBar = 4;
    bool hostPlaying = false;
    double hostBeat = 0.0; // advanced per chunk while the host plays

    explicit LeadFxHarness (double sampleRate = 48000.0)
        : rate (sampleRate)
    {
        fx.prepare (sampleRate);
        fx.params = &params;
    }

    // One chunk of at most block samples through the given stages (the tune stage only by default).
    void chunk (float* left, float* right, const float* pitch, int n, std::initializer_list<int> stages = {0})
    {
        fx.pitchTrack = pitch;
        if (pitch != nullptr)
            fx.heldPitch = pitch[0];
        fx.setTransport (bpm, hostBeat, beatsPerBar, hostPlaying);
        fx.beginChunk (n);
        if (!fx.idle)
            for (const auto s : stages)
                fx.stage (s, left, right, n);
        if (hostPlaying)
            hostBeat += n * bpm / 60.0 / rate;
    }

    // A mono signal through the stages in chunks; the left output (the right carries the same).
    std::vector<float> run (const std::vector<float>& input, const std::vector<float>& pitch,
                            std::initializer_list<int> stages = {0})
    {
        std::vector<float> left = input, right = input;
        for (size_t start = 0; start < input.size(); start += block)
        {
            const auto n = (int) std::min<size_t> (block, input.size() - start);
            chunk (left.data() + start, right.data() + start, pitch.empty() ? nullptr : pitch.data() + start, n,
                   stages);
        }
        return left;
    }

    // The same with no pitch track and a held pitch of 0.
    std::vector<float> run (const std::vector<float>& input, std::initializer_list<int> stages)
    {
        fx.heldPitch = 0.0f;
        return run (input, {}, stages);
    }
};
} // namespace ostrel::test
