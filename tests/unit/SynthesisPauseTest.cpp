// "Real voices" without the vocoder's band synthesis: while the mode crossfade rests there and no window
// is open, the engine writes silence; what is heard and what the page reads stay exactly as with the
// synthesis running, and the switch back to the vocoder is as smooth as from a running synthesis.
#include "tests/support/ProcessorRig.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using namespace ostrel;
using test::ProcessorRig;

constexpr double kRate = ProcessorRig::rate;

// A phrase, a sibilant, a pause and a higher phrase.
std::vector<float> sungInput()
{
    return test::concat ({test::melody (kRate, {57, 60, 64, 62}, 0.5), test::whiteNoise (kRate, 0.12, 0.08f),
                          test::silence (kRate, 0.3), test::melody (kRate, {64, 67, 65}, 0.4)});
}

// Real voices with harmony voices from the engine's own notes, the lanes on drums, noise and the
// harmony carrier, and lead and space effects on.
test::Settings busySettings()
{
    return {{"v0On", 1.0f},    {"v0Int", 8.0f}, {"v1On", 1.0f},  {"v1Int", 3.0f}, {"v2On", 1.0f},
            {"v2Int", 10.0f},  {"car0", 11.0f}, {"car1", 3.0f},  {"car2", 6.0f},  {"car3", 8.0f},
            {"pitchOn", 1.0f}, {"dlyOn", 1.0f}, {"rvbOn", 1.0f}, {"choOn", 1.0f}, {"lvlOn", 1.0f}};
}

struct Pair
{
    // `shown` has a window open (its meters read the engine output, so the synthesis runs), `hidden` none.
    explicit Pair (const test::Settings& settings)
        : shown (settings)
        , hidden (settings)
    {
        for (auto* rig : {&shown, &hidden})
            rig->processor->setEngineStreamOverride (nullptr); // the engine's own pitch and voice shifts
        shown.processor->requests().openEditors = 1;
    }

    void run (const std::vector<float>& input)
    {
        for (auto* rig : {&shown, &hidden})
            rig->run ((int) input.size(), [&] (int, int i) { return input[(size_t) (i % (int) input.size())]; });
    }

    ProcessorRig shown, hidden;
};

// The first sample where two outputs differ, or -1.
int firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (!juce::exactlyEqual (a[i], b[i]))
            return (int) i;
    return -1;
}

TEST (SynthesisPause, RealVoicesSoundsAndPublishesTheSameWithoutTheSynthesis)
{
    Pair pair (busySettings());
    const auto input = sungInput();
    pair.run (input);
    pair.run (input);

    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (firstDifference (pair.shown.out[(size_t) ch], pair.hidden.out[(size_t) ch]), -1) << ch;

    const auto& a = internals (*pair.shown.processor).engine.published;
    const auto& b = internals (*pair.hidden.processor).engine.published;
    EXPECT_GT (a.outDb.load(), -100.0f); // the synthesis ran in one of them only
    EXPECT_EQ (b.outDb.load(), -120.0f);

    // Everything the page reads apart from the engine output's meter, spectrum and clarity (the
    // window that shows them runs the synthesis).
    ASSERT_GT (a.bandCount.load(), 0);
    EXPECT_EQ (a.bandCount.load(), b.bandCount.load());
    for (size_t i = 0; i < (size_t) a.bandCount.load(); ++i)
    {
        EXPECT_EQ (a.bandLevel[i].load(), b.bandLevel[i].load()) << i;
        EXPECT_EQ (a.bandFreq[i].load(), b.bandFreq[i].load()) << i;
    }
    for (size_t i = 0; i < a.specIn.size(); ++i)
        EXPECT_EQ (a.specIn[i].load(), b.specIn[i].load()) << i;
    for (size_t lane = 0; lane < 4; ++lane)
        EXPECT_EQ (a.classProb[lane].load(), b.classProb[lane].load()) << lane;
    for (size_t v = 0; v < 8; ++v)
        EXPECT_EQ (a.voiceNote[v].load(), b.voiceNote[v].load()) << v;
    EXPECT_EQ (a.keyRoot.load(), b.keyRoot.load());
    EXPECT_EQ (a.keyState.load(), b.keyState.load());
    EXPECT_EQ (a.keyConf.load(), b.keyConf.load());
    EXPECT_EQ (a.harmSrc.load(), b.harmSrc.load());
    EXPECT_EQ (a.heldPitchHz.load(), b.heldPitchHz.load());
    EXPECT_EQ (a.pitchConf.load(), b.pitchConf.load());
    EXPECT_EQ (a.inDb.load(), b.inDb.load());
    EXPECT_EQ (a.seqStep.load(), b.seqStep.load());
    EXPECT_EQ (pair.shown.processor->published().measDb.load(), pair.hidden.processor->published().measDb.load());
}

// The largest step from one sample to the next, over both channels of [from, to).
float largestStep (const ProcessorRig& rig, int from, int to)
{
    float largest = 0.0f;
    for (const auto& channel : rig.out)
        for (int i = std::max (from, 1); i < to; ++i)
            largest = std::max (largest, std::abs (channel[(size_t) i] - channel[(size_t) i - 1]));
    return largest;
}

TEST (SynthesisPause, SwitchingToTheVocoderAfterAPauseIsAsSmoothAsFromARunningSynthesis)
{
    struct Case
    {
        const char* name;
        test::Settings settings;
    } cases[]{
        {"defaults", {}},
        {"busy", busySettings()},
        {"Space era, 64 bands", {{"era", 8.0f}, {"bands", 64.0f}, {"car0", 1.0f}}},
    };
    const auto voice = test::vowel (kRate, 220.0, 4.0);
    for (const auto& c : cases)
        for (const bool playedBefore : {false, true})
        {
            // Wet solo: no lead, so that the output is the vocoder fading in over the harmonies. The
            // synthesis pauses from the start, or after the vocoder has played for a while.
            auto settings = c.settings;
            settings.emplace_back ("wetSolo", 1.0f);
            settings.emplace_back ("engMode", playedBefore ? 1.0f : 0.0f);
            Pair pair (settings);
            const auto sing = [&] (ProcessorRig& rig, double seconds) {
                rig.run (ProcessorRig::samples (seconds),
                         [&] (int, int i) { return voice[(size_t) i % voice.size()]; });
            };

            for (auto* rig : {&pair.shown, &pair.hidden})
            {
                sing (*rig, 0.6);
                rig->set ({{"engMode", 0.0f}});
                sing (*rig, 0.8);
                rig->set ({{"engMode", 1.0f}});
                sing (*rig, 1.2);
            }
            EXPECT_GT (internals (*pair.hidden.processor).engine.published.outDb.load(), -100.0f) << c.name;

            const auto at = ProcessorRig::samples (1.4);
            const auto fade = ProcessorRig::samples (0.1);
            const auto warm = largestStep (pair.shown, at, at + fade);
            const auto paused = largestStep (pair.hidden, at, at + fade);
            const auto steady =
                largestStep (pair.hidden, at + ProcessorRig::samples (0.7), at + ProcessorRig::samples (1.2));
            EXPECT_LE (paused, 1.5f * std::max (warm, steady))
                << c.name << (playedBefore ? ", played before" : "") << ": warm " << warm << ", steady " << steady;
        }
}
} // namespace
