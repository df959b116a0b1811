// The biquad section: its cookbook designs, the frequency limits and the transposed direct form.
#include "dsp/core/Biquad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace
{
// Checks the filter from two sides: gainDbAt works out the response from the coefficients alone,
// and the last test runs samples through process and compares them with a recursion in double
// precision. The designs must therefore be set before a gain is read, while the state matters just
// to process and repair.
constexpr double kRate = 48000.0;

// Evaluates H(z) on the unit circle. The leading 1.0 in the denominator means the coefficients
// must already be divided by a0.
double gainDbAt (const ostrel::Biquad& f, double hz)
{
    const auto z = std::polar (1.0, -2.0 * std::numbers::pi * hz / kRate); // z^-1
    const auto numerator = (double) f.b0 + (double) f.b1 * z + (double) f.b2 * z * z;
    const auto denominator = 1.0 + (double) f.a1 * z + (double) f.a2 * z * z;
    return 20.0 * std::log10 (std::abs (numerator / denominator));
}

TEST (Biquad, DesignsHaveTheirCookbookResponses)
{
    ostrel::Biquad lowPass, highPass, peaking, shelf;
    lowPass.setLowPass (1000.0, kRate, 0.7071);
    highPass.setHighPass (1000.0, kRate, 0.7071);
    peaking.setPeaking (3200.0, kRate, 0.7, 6.0);
    shelf.setHighShelf (10000.0, kRate, -9.0);

    const struct
    {
        // A reference, so the filters have to be declared and designed above the table.
        const ostrel::Biquad& filter;
        double hz, db, tolerance;
    } cases[]{
        {lowPass, 1.0, 0.0, 0.01},       {lowPass, 1000.0, -3.01, 0.02}, {highPass, 10.0, -80.0, 1.0},
        {highPass, 1000.0, -3.01, 0.02}, {highPass, 23000.0, 0.0, 0.01}, {peaking, 3200.0, 6.0, 0.01},
        {peaking, 50.0, 0.0, 0.05},      {peaking, 22000.0, 0.0, 0.2},   {shelf, 50.0, 0.0, 0.01},
        {shelf, 23900.0, -9.0, 0.2},
    };
    for (const auto& c : cases)
        EXPECT_NEAR (gainDbAt (c.filter, c.hz), c.db, c.tolerance) << c.hz;
    EXPECT_LT (gainDbAt (lowPass, 10000.0), -40.0); // second order: 12 dB per octave and more
}

TEST (Biquad, FrequenciesAreHeldBetween10HzAnd045TimesTheRate)
{
    const struct
    {
        double asked, used;
    } cases[]{{2.0, 10.0}, {-50.0, 10.0}, {30000.0, 0.45 * kRate}, {0.45 * kRate, 0.45 * kRate}};

    for (const auto& c : cases)
    {
        ostrel::Biquad asked, used;
        asked.setHighPass (c.asked, kRate, 0.7071);
        used.setHighPass (c.used, kRate, 0.7071);
        // Exact equality holds because both designs run on the same held frequency: 30000 Hz and
        // 21600 Hz (0.45 * 48000) must give identical bits.
        EXPECT_EQ (asked.b0, used.b0) << c.asked;
        EXPECT_EQ (asked.a1, used.a1) << c.asked;
        EXPECT_EQ (asked.a2, used.a2) << c.asked;
    }
}

TEST (Biquad, ProcessesInTransposedDirectFormAndRepairsItsState)
{
    ostrel::Biquad f;
    f.setPeaking (1000.0, kRate, 2.0, 9.0);

    // y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2]
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (int i = 0; i < 64; ++i)
    {
        const double x = i == 0 ? 1.0 : (i % 7 == 3 ? -0.5 : 0.0);
        const double y = f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
        EXPECT_NEAR (f.process ((float) x), y, 1.0e-5) << i;
        // The older value moves first; the other way round x2 would get the new sample.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
    }

    f.s1 = std::numeric_limits<float>::quiet_NaN();
    f.repair();
    EXPECT_EQ (f.s1, 0.0f);
    EXPECT_EQ (f.s2, 0.0f);
    // A NaN left in the state would come out here, and NaN equals nothing, so the check would
    // fail.
    EXPECT_EQ (f.process (0.0f), 0.0f);
}
} // namespace
