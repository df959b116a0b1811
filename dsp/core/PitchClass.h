#pragma once

namespace ostrel
{

// The pitch class 0..11 of a note number, also for negative numbers.
constexpr int pitchClass (int note) noexcept
{
    return ((note % 12) + 12) % 12;
}

} // namespace ostrel
