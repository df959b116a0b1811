// JUCE reads numbers of any length without overflowing (found by the feed fuzzer: the signed
// accumulators of JSON integers and of decimal exponents overflowed, which is undefined behaviour).
#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <limits>

namespace
{
TEST (JsonNumbers, LongDigitRunsBecomeDoublesAndBadStartsAreRefused)
{
    const struct
    {
        const char* text;
        bool parses;
        double value;
    } cases[] {
        { "[9223372036854775807]", true, 9223372036854775807.0 },
        { "[9223372036854775808]", true, 9223372036854775808.0 },
        { "[-99999999999999999999999]", true, -1.0e23 },
        { "[123456789012345678901234567890.5e3]", true, 1.234567890123456789e32 },
        { "[42]", true, 42.0 },
        { "[-!99999999999999999999]", false, 0.0 },
        { "[-]", false, 0.0 },
        { "[1e5555555555]", true, std::numeric_limits<double>::infinity() },
        { "[1e-5555555555]", true, 0.0 },
    };
    for (const auto& c : cases)
    {
        juce::var result;
        const auto parsed = juce::JSON::parse (c.text, result).wasOk();
        EXPECT_EQ (parsed, c.parses) << c.text;
        if (parsed)
        {
            EXPECT_DOUBLE_EQ (static_cast<double> (result[0]), c.value) << c.text;
        }
    }
}
TEST (JsonNumbers, TextExponentsOfAnyLength)
{
    EXPECT_EQ (juce::String ("2e99999999999999").getDoubleValue(), std::numeric_limits<double>::infinity());
    EXPECT_EQ (juce::String ("2e-99999999999999").getDoubleValue(), 0.0);
    EXPECT_DOUBLE_EQ (juce::String ("2.5e3").getDoubleValue(), 2500.0);
}
} // namespace
