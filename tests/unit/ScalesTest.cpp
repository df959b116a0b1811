// Scale membership and pitch-class arithmetic shared by the analysis and the harmony stages.
#include "dsp/analysis/Scales.h"
#include "dsp/core/PitchClass.h"

#include <gtest/gtest.h>

#include <bit>

namespace
{
// Checks pitch-class wrapping first and then the scale rows, whose masks and membership tests
// build on the same arithmetic. Expected values are written out by hand, so a changed table row
// shows up here.
TEST (PitchClass, WrapsNegativeValuesIntoZeroToEleven)
{
    const struct
    {
        int value, pc;
    } cases[]{{0, 0}, {11, 11}, {12, 0}, {-1, 11}, {-12, 0}, {-13, 11}, {69, 9}, {-25, 11}};
    for (const auto& c : cases)
        EXPECT_EQ (ostrel::pitchClass (c.value), c.pc) << c.value;
}

TEST (Scales, RowsHaveTheirOwnMemberCounts)
{
    const struct
    {
        int scale, members;
        // Bit n stands for pitch class n: the minor mask has bits 0, 2, 3, 5, 7, 8 and 10 set.
        int mask; // on root C
    } cases[]{
        {ostrel::scaleMinor, 7, 0b010110101101},
        {ostrel::scaleMajor, 7, 0b101010110101},
        {ostrel::scaleDorian, 7, 0b011010101101},
        {ostrel::scalePentatonic, 5, 0b010010101001},
        {ostrel::scaleHarmonicMinor, 7, 0b100110101101},
        {ostrel::scaleChromatic, 12, 0xFFF},
        {-1, 7, 0b010110101101},
        {9, 12, 0xFFF}, // out of range: nearest row
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (ostrel::scaleRow (c.scale).count, c.members) << c.scale;
        EXPECT_EQ (ostrel::scaleMask (c.scale, 0), c.mask) << c.scale;
        // Moving the root to 5 must rotate the mask within twelve bits; a bit shifted out at the
        // top would lower the count.
        EXPECT_EQ (std::popcount ((unsigned) ostrel::scaleMask (c.scale, 5)), c.members) << c.scale;
        // Three octaves, one of them negative: -1 has to give the same answer as bit 11.
        for (int pc = -12; pc < 24; ++pc)
            EXPECT_EQ (ostrel::scaleHasPc (c.scale, 0, pc), ((c.mask >> ostrel::pitchClass (pc)) & 1) != 0)
                << c.scale << " " << pc;
    }
    // Transposition: E major holds G# but not G.
    EXPECT_TRUE (ostrel::scaleHasPc (ostrel::scaleMajor, 4, 8));
    EXPECT_FALSE (ostrel::scaleHasPc (ostrel::scaleMajor, 4, 7));
    // Root -8 wraps to 4, so this is E major again.
    EXPECT_TRUE (ostrel::scaleHasPc (ostrel::scaleMajor, -8, 8));
}
} // namespace
