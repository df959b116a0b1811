#pragma once

#include <array>

namespace ostrel
{

struct ChordType
{
    const char* suffix;
    int count;
    std::array<int, 4> intervals;
};

// The chord types the follower recognises; the suffix names the chord after its root note.
inline constexpr std::array<ChordType, 6> kChords{{
    {"", 3, {0, 4, 7}},
    {"m", 3, {0, 3, 7}},
    {"7", 4, {0, 4, 7, 10}},
    {"m7", 4, {0, 3, 7, 10}},
    {"maj7", 4, {0, 4, 7, 11}},
    {"sus2", 3, {0, 2, 7}},
}};

} // namespace ostrel
