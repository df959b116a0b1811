#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cmath>
#include <limits>

// A parameter's atomic raw (plain) value, looked up once; a missing id reads 0.
class RawParameter
{
public:
    RawParameter() = default;
    RawParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id)
        : raw (state.getRawParameterValue (id))
    {
    }

    float get() const noexcept { return raw != nullptr ? raw->load (std::memory_order_relaxed) : 0.0f; }
    bool isOn() const noexcept { return get() > 0.5f; }

private:
    std::atomic<float>* raw = nullptr;
};

// A plain value as an integer, truncated toward zero; non-finite values read 0.
inline int truncatedToInt (float value) noexcept
{
    if (! std::isfinite (value))
        return 0;
    constexpr auto limit = 2147483520.0f; // the largest float below 2^31
    return (int) juce::jlimit (-limit, limit, value);
}
