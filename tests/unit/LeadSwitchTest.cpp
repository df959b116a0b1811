// Switching a lead effect on or off in the middle of a note, from the page or from automation, never
// clicks: no step at the switch is larger than the steps the signal takes by itself.
#include "dsp/fx/VocalFxParams.h"
#include "tests/support/LeadFxHarness.h"
#include "tests/support/SignalTools.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
using ostrel::VocalFxParams;
using ostrel::test::largestStep;
using ostrel::test::LeadFxHarness;

constexpr double kRate = 48000.0;

struct SwitchCase
{
    const char* name;
    int stage;
    std::function<void (VocalFxParams&, bool)> turn; // switches the effect and sets it up
};

TEST (LeadSwitch, EveryEffectSwitchesOnAndOffWithoutAClick)
{
    const SwitchCase cases[]{
        {"tune", 0,
         [] (VocalFxParams& p, bool on)
         {
             p.pitchOn = on;
             p.pitchSt = 5.0f;
             p.pitchKeep = false;
         }},
        {"ring", 1,
         [] (VocalFxParams& p, bool on)
         {
             p.ringOn = on;
             p.ringMix = 100.0f;
         }},
        {"drive", 2,
         [] (VocalFxParams& p, bool on)
         {
             p.distOn = on;
             p.distDrive = 80.0f;
         }},
        {"metal", 3,
         [] (VocalFxParams& p, bool on)
         {
             p.combOn = on;
             p.combMix = 100.0f;
         }},
        {"sweep", 4,
         [] (VocalFxParams& p, bool on)
         {
             p.filtOn = on;
             p.filtType = 2; // a high-pass far above the tone
             p.filtFreq = 3000.0f;
             p.filtDepth = 0.0f;
         }},
        {"glitch", 5,
         [] (VocalFxParams& p, bool on)
         {
             p.glitchOn = on;
             p.glitchChance = 100.0f;
             p.glitchDiv = 3;
         }},
        {"tape", 6,
         [] (VocalFxParams& p, bool on)
         {
             p.tapeOn = on;
             p.tapeChance = 100.0f;
             p.tapeLen = 1;
         }},
    };

    // A steady tone. At 120 BPM in 4/4 the tape stops over the last beat of each 2 s bar, so
    // the switch off at 1.83 s lands in the middle of a stop, and inside a glitch repeat.
    constexpr int block = LeadFxHarness::block;
    const auto x = ostrel::test::sine (kRate, 220.0, 2.4, 0.5f);
    const int switchOn = 94 * block, switchOff = 343 * block; // 0.50 s and 1.83 s
    const int settle = (int) (0.03 * kRate);
    for (const auto& c : cases)
    {
        LeadFxHarness lead;
        lead.hostPlaying = true;
        c.turn (lead.params, false);
        std::vector<float> left = x, right = x;
        for (int start = 0; start < (int) x.size(); start += block)
        {
            c.turn (lead.params, start >= switchOn && start < switchOff);
            lead.chunk (left.data() + start, right.data() + start, nullptr, block, {c.stage});
        }

        // The signal's own steps: dry before, with the effect in between, dry again after.
        const auto own =
            std::max ({largestStep (left, block, switchOn), largestStep (left, switchOn + settle, switchOff),
                       largestStep (left, switchOff + settle, (int) x.size())});
        ASSERT_GT (own, 0.0f) << c.name;
        EXPECT_LE (largestStep (left, switchOn - 8, switchOn + settle), 1.5f * own) << c.name << " on";
        EXPECT_LE (largestStep (left, switchOff - 8, switchOff + settle), 1.5f * own) << c.name << " off";
    }
}
} // namespace
