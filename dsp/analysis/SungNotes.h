#pragma once

#include <array>
#include <cstddef>

namespace ostrel
{

// Weighted pitch classes of the notes accepted since the last analysis hop.
struct SungNotes
{
    std::array<float, 12> weight{};
    float total = 0.0f;

    void add (int pc, float w) noexcept
    {
        weight[(std::size_t) pc] += w;
        total += w;
    }

    void clear() noexcept
    {
        weight.fill (0.0f);
        total = 0.0f;
    }
};

} // namespace ostrel
