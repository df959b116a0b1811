#pragma once

#include <cmath>

namespace ostrel
{

// Pitch class 0..11 of any integer, negative ones included.
constexpr int pitchClass (int value) noexcept
{
    const int r = value % 12;
    return r < 0 ? r + 12 : r;
}

// Fractional MIDI note of a frequency in Hz (A4 = 440 Hz = 69).
inline double midiNoteOf (double hz) noexcept
{
    return 12.0 * std::log2 (hz / 440.0) + 69.0;
}

} // namespace ostrel
