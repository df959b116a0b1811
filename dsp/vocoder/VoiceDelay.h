#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace ostrel
{

// The engine's fixed voice delay: the synthesis hears the voice this many samples after the analysis.
class VoiceDelay
{
public:
    static int lengthFor (double sampleRate) noexcept { return (int) std::lround (0.005 * sampleRate); }

    void prepare (double sampleRate)
    {
        length = lengthFor (sampleRate);
        ring.assign ((size_t) std::max (1, length), 0.0f);
        writePos = 0;
    }

    void clear() noexcept
    {
        std::fill (ring.begin(), ring.end(), 0.0f);
        writePos = 0;
    }

    // Stores x and returns the sample stored `length` samples ago (x itself for a length of 0).
    float push (float x) noexcept
    {
        if (length < 1 || ring.empty())
            return x;
        auto& slot = ring[(size_t) writePos];
        const auto delayed = slot;
        slot = x;
        writePos = (writePos + 1) % length;
        return delayed;
    }

    int getLength() const noexcept { return length; }

private:
    std::vector<float> ring;
    int length = 0;
    int writePos = 0;
};

} // namespace ostrel
