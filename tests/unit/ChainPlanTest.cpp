// The steps each effect chain takes for an order word, and the fade around an order change.
#include "tests/support/AudioPathAccess.h"
#include "plugin/audio/ChainPlan.h"
#include "tests/support/JuceTestEnvironment.h"
#include "tests/support/ProcessorRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using ostrel::ChainOrder;
using Kind = ostrel::ChainStep::Kind;

// Covers the two halves of an order change: turning a packed word into a list of steps, and moving
// the running audio path to the new word without a click. Slots 0 to 6 are the lead stages and 7
// to 12 become space stages 0 to 5. The plan tests are pure and compare text, while the fade test
// drives a whole processor and reads both its inner state and its output.
const ChainOrder identity { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 };
const ChainOrder reversed { 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0 };

// The plan as text: "L3" a lead stage, "S5" a space stage, "C" the soft clip.
juce::String describe (const ostrel::ChainPlan& plan)
{
    juce::String text;
    // Just the first count entries belong to the plan. Each step writes a space after it, so the
    // expected texts end in one too.
    for (int s = 0; s < plan.count; ++s)
    {
        const auto& step = plan.steps[(size_t) s];
        if (step.kind == Kind::softClip)
            text << "C ";
        else
            text << (step.kind == Kind::leadStage ? "L" : "S") << step.stage << " ";
    }
    return text;
}

TEST (ChainPlan, UnpacksTheFourBitFields)
{
    EXPECT_EQ (ostrel::packChainOrder (reversed), 0x0123456789ABCull);
    // Thirteen positions of four bits fill bits 0 to 51; nothing may be set above them.
    EXPECT_EQ (ostrel::packChainOrder (identity) >> 52, 0u);
    EXPECT_EQ (ostrel::unpackChainOrder (0xCBA9876543210ull), identity);
    EXPECT_EQ (ostrel::unpackChainOrder (ostrel::packChainOrder (reversed)), reversed);
}

TEST (ChainPlan, StepsFollowTheOrder)
{
    const struct
    {
        const char* what;
        ChainOrder order;
        // With the flag set, the soft clip comes right after the last lead stage wherever that
        // falls: with tune moved to the end it follows L0. Without the flag the lead slots and the
        // clip drop out, and the space stages keep their relative order.
        bool lead;
        const char* steps;
    } cases[] {
        { "identity", identity, true, "L0 L1 L2 L3 L4 L5 L6 C S0 S1 S2 S3 S4 S5 " },
        { "reverb first, tune last", { 12, 7, 8, 9, 10, 11, 1, 2, 3, 4, 5, 6, 0 }, true,
          "S5 S0 S1 S2 S3 S4 L1 L2 L3 L4 L5 L6 L0 C " },
        { "space effects between the lead effects", { 0, 7, 1, 8, 2, 9, 3, 10, 4, 11, 5, 12, 6 }, true,
          "L0 S0 L1 S1 L2 S2 L3 S3 L4 S4 L5 S5 L6 C " },
        { "reversed", reversed, true, "S5 S4 S3 S2 S1 S0 L6 L5 L4 L3 L2 L1 L0 C " },
        { "the harmony chain skips the lead slots", { 0, 7, 1, 8, 2, 9, 3, 10, 4, 11, 5, 12, 6 }, false,
          "S0 S1 S2 S3 S4 S5 " },
        { "the harmony chain, reversed", reversed, false, "S5 S4 S3 S2 S1 S0 " },
    };
    for (const auto& c : cases)
        EXPECT_EQ (describe (ostrel::planChain (ostrel::packChainOrder (c.order), c.lead)), juce::String (c.steps)) << c.what;
}

class ChainOrderFade : public ::testing::Test
{
protected:
    // A fixture member, so it is in place before the test body makes a processor and outlives it.
    ostrel::test::JuceTestEnvironment juce;
};

TEST_F (ChainOrderFade, AnOrderChangeFadesOutSwitchesAndFadesBackIn)
{
    ostrel::test::ProcessorRig rig;
    auto& p = *rig.processor;
    const auto input = [] (int ch, int i) { return 0.4f * std::sin (0.02f * (float) i + (float) ch); };
    // Longer than the 1536 samples of latency, so the fade starts on sounding output.
    rig.run (2048, input);

    ASSERT_TRUE (p.session().setChainOrder (reversed));
    rig.run (256, input);
    // The new order may take over only once the gain is zero; an earlier switch would be heard as
    // a jump.
    EXPECT_EQ (internals (p).activeChainOrder, ostrel::packChainOrder (reversed)); // switched at silence
    EXPECT_EQ (internals (p).chainFadeGain, 0.0f);
    rig.run (1024, input);
    EXPECT_EQ (internals (p).chainFadeGain, 1.0f);

    // 5 ms (240 samples) down to silence, the rest of that chunk silent, then 5 ms back up.
    const auto step = 1.0f / 240.0f;
    for (int i = 2048; i < 2048 + 1280; ++i)
    {
        const auto t = i - 2048;
        // At t = 0 the gain is 239/240, at t = 239 it reaches 0 and stays there to t = 255. At t =
        // 256 it is 1/240, and at t = 495 it is back at 1.
        const auto gain = t < 256 ? std::max (0.0f, 1.0f - (float) (t + 1) * step)
                                  : std::min (1.0f, (float) (t - 255) * step);
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_NEAR (rig.out[ch][(size_t) i], input (ch, i - 1536) * gain, 1.0e-5) << i;
    }
    // Exact, not near: once the gain is back at 1 the delayed input must pass without any change.
    EXPECT_EQ (rig.out[0].back(), input (0, 2048 + 1280 - 1 - 1536));
}
} // namespace
