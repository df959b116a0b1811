#pragma once

#include <cmath>

namespace ostrel
{

// Fractional MIDI note of a frequency in Hz (A4 = 440 Hz = 69).
inline double midiNoteOf (double hz) noexcept
{
    return 12.0 * std::log2 (hz / 440.0) + 69.0;
}

} // namespace ostrel
