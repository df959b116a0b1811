#pragma once

#include <cstddef>
#include <vector>

namespace ostrel
{

// The 5 ms delay of the voice on its way to the synthesis: the analysis hears the voice this much
// earlier than the synthesis uses it. Its length is the engine's latency.
class VoiceDelay
{
public:
    static int lengthFor (double sampleRate) noexcept;

    void prepare (double sampleRate);
    void reset() noexcept;

    // Stores x and returns the sample written length() samples ago (x itself when the length is 0).
    float process (float x) noexcept;

    int length() const noexcept { return delayLength; }

private:
    int delayLength = lengthFor (48000.0);
    std::vector<float> ring = std::vector<float> ((std::size_t) delayLength, 0.0f);
    int writePos = 0;
};

} // namespace ostrel
