// Latencies the processor reports for the lead shifter and the harmony renderer.
#include "dsp/fx/lead/VocalFX.h"
#include "dsp/harmony/NaturalHarmony.h"

#include <gtest/gtest.h>

namespace
{
TEST (EffectLatency, AtCommonRates)
{
    const struct
    {
        double rate;
        int shifter, harmony;
    } cases[] { { 48000.0, 1672, 1296 }, { 44100.0, 1537, 1192 }, { 96000.0, 3327, 2576 } };

    for (const auto& c : cases)
    {
        ostrel::VocalFX fx;
        ostrel::NaturalHarmony harmony;
        fx.prepare (c.rate);
        harmony.prepare (c.rate);
        EXPECT_EQ (fx.shifterLatency, c.shifter) << c.rate;
        EXPECT_EQ (harmony.latency, c.harmony) << c.rate;
    }
}
} // namespace
