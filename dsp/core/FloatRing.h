#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrel
{
// A float ring buffer whose length is a power of two, addressed by masking, with a write index.
class FloatRing
{
public:
    static int lengthFor (int minimumLength) noexcept
    {
        int length = 1;
        while (length < minimumLength)
            length <<= 1;
        return length;
    }

    // Sizes the ring to the smallest power of two of at least minimumLength cells, all cleared.
    void resize (int minimumLength)
    {
        cells.assign ((std::size_t) lengthFor (minimumLength), 0.0f);
        bitMask = (int) cells.size() - 1;
        writeIndex = 0;
    }

    void clear() noexcept
    {
        std::fill (cells.begin(), cells.end(), 0.0f);
        writeIndex = 0;
    }

    // Clears the cells from index first to index last (both included, wrapping).
    void clearRange (std::int64_t first, std::int64_t last) noexcept
    {
        for (auto i = first; i <= last; ++i)
            at (i) = 0.0f;
    }

    int size() const noexcept { return (int) cells.size(); }
    int mask() const noexcept { return bitMask; }

    float& at (std::int64_t index) noexcept { return cells[(std::size_t) (index & bitMask)]; }
    float at (std::int64_t index) const noexcept { return cells[(std::size_t) (index & bitMask)]; }

    // Linear interpolation between the cells at floor(position) and the one after it.
    float interpolate (double position) const noexcept
    {
        const auto base = std::floor (position);
        const auto i = (std::int64_t) base;
        const auto fraction = (float) (position - base);
        const auto a = at (i);
        return a + fraction * (at (i + 1) - a);
    }

    void push (float x) noexcept
    {
        cells[(std::size_t) writeIndex] = x;
        writeIndex = (writeIndex + 1) & bitMask;
    }

    float* data() noexcept { return cells.data(); }
    const float* data() const noexcept { return cells.data(); }

    int writeIndex = 0;

private:
    std::vector<float> cells = std::vector<float> (1, 0.0f);
    int bitMask = 0;
};
} // namespace ostrel
