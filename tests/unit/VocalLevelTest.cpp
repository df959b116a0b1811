// The vocal leveller: pass-through when off, the limits of rider and de-esser, the learned reference
// level, and robustness against non-finite input.
#include "dsp/fx/VocalLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;

double toDb (double gain)
{
    return 20.0 * std::log10 (gain);
}

// A sine at the given level (dBFS of its peak) on both channels.
std::vector<float> sine (double hz, double levelDb, double seconds)
{
    std::vector<float> x ((size_t) (seconds * kRate));
    const auto amplitude = std::pow (10.0, levelDb / 20.0);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = (float) (amplitude * std::sin (2.0 * std::numbers::pi * hz * (double) i / kRate));
    return x;
}

// Every gain from first on is exactly 1.
bool allUnity (const std::vector<float>& gains, size_t first = 0)
{
    return std::all_of (gains.begin() + (long) first, gains.end(), [] (float g) { return !(g < 1.0f) && !(g > 1.0f); });
}

struct Leveller
{
    ostrel::VocalLevel level;
    ostrel::LevelParams params;
    std::vector<float> left, right, gains;

    Leveller()
    {
        level.prepare (kRate);
        params.on = true;
    }

    // Runs the signal on both channels in blocks; observe runs after every block.
    template <typename Observe>
    void run (const std::vector<float>& x, Observe&& observe)
    {
        left = right = x;
        gains.assign (x.size(), 0.0f);
        for (size_t start = 0; start < x.size(); start += kBlock)
        {
            const auto n = (int) std::min ((size_t) kBlock, x.size() - start);
            level.process (left.data() + start, right.data() + start, n, params, gains.data() + start);
            observe();
        }
    }

    void run (const std::vector<float>& x)
    {
        run (x, [] {});
    }
};

TEST (VocalLevel, OffLeavesTheAudioAndReportsUnityGain)
{
    Leveller l;
    l.params = {false, 100.0f, 100.0f, 100.0f, 100.0f};
    const auto x = sine (300.0, -12.0, 0.2);
    l.run (x);
    EXPECT_EQ (l.left, x);
    EXPECT_EQ (l.right, x);
    EXPECT_TRUE (allUnity (l.gains));

    // Switched off after running, it ramps out over 20 ms and is bit-exact again after.
    l.params.on = true;
    l.run (sine (300.0, -30.0, 1.0));
    l.params.on = false;
    l.run (x);
    EXPECT_EQ (l.level.ramp(), 0.0f);
    const auto rampSamples = (size_t) (0.02 * kRate) + 1;
    EXPECT_TRUE (std::equal (l.left.begin() + (long) rampSamples, l.left.end(), x.begin() + (long) rampSamples));
    EXPECT_TRUE (allUnity (l.gains, rampSamples));
}

TEST (VocalLevel, RideNeverMovesTheLevelMoreThanTenDecibels)
{
    Leveller l;
    l.params.ride = 100.0f;

    // Learn the voice at -30 dB, then sing 15 dB softer and 25 dB louder.
    double lowest = 1.0, highest = 1.0;
    const auto track = [&]
    {
        for (auto g : l.gains)
        {
            lowest = std::min (lowest, (double) g);
            highest = std::max (highest, (double) g);
        }
    };
    l.run (sine (300.0, -30.0, 2.0));
    track();
    l.run (sine (300.0, -45.0, 2.0));
    track();
    EXPECT_GT (l.level.rideDb(), 9.5);
    l.run (sine (300.0, -5.0, 3.0));
    track();
    EXPECT_LT (l.level.rideDb(), -9.5);

    EXPECT_LE (toDb (highest), 10.0 + 1.0e-4);
    EXPECT_GE (toDb (lowest), -10.0 - 1.0e-4);
}

TEST (VocalLevel, MakeUpKeepsTheLongTermLevelOfTheInput)
{
    Leveller l;
    l.params.comp = 100.0f;
    l.run (sine (300.0, -30.0, 2.0));
    const auto loud = sine (300.0, -12.0, 30.0);
    l.run (loud);

    const auto tail = (size_t) kRate;
    const auto rmsOf = [tail] (const std::vector<float>& x)
    {
        double sum = 0.0;
        for (size_t i = x.size() - tail; i < x.size(); ++i)
            sum += (double) x[i] * x[i];
        return std::sqrt (sum / (double) tail);
    };
    EXPECT_LT (toDb (*std::min_element (l.gains.begin(), l.gains.end())), -6.0); // the compressor works...
    EXPECT_NEAR (toDb (rmsOf (l.left) / rmsOf (loud)), 0.0, 1.0); // ...and the make-up restores its level
}

TEST (VocalLevel, DeEssingNeverReducesMoreThanTenDecibels)
{
    Leveller l;
    l.params.dess = 100.0f;
    double most = 0.0;
    l.run (sine (14000.0, -10.0, 1.0), [&] { most = std::max (most, l.level.deEssDb()); });
    EXPECT_LE (most, 10.0 + 1.0e-9);
    EXPECT_GT (most, 9.5); // a pure sibilant reaches the limit
}

TEST (VocalLevel, QuietSignalsNeverSetTheReferenceAndALearnedOneIsKept)
{
    Leveller l;
    l.params.ride = 100.0f;
    l.run (sine (300.0, -57.0, 2.0)); // mean square about -60 dB
    EXPECT_FALSE (l.level.hasReference());
    EXPECT_TRUE (allUnity (l.gains));

    l.run (sine (300.0, -20.0, 2.0));
    ASSERT_TRUE (l.level.hasReference());
    EXPECT_NEAR (l.level.referenceDb(), -23.0, 1.0); // the sine's mean square

    // Off until the ramp is out, then on again: it starts from cleared state but keeps the reference.
    l.params.on = false;
    l.run (sine (300.0, -20.0, 0.1));
    const auto learned = l.level.referenceDb();
    l.params.on = true;
    l.run (std::vector<float> ((size_t) kBlock, 0.0f));
    EXPECT_NEAR (l.level.referenceDb(), learned, 1.0e-9);
}

// The loudest 10 ms of y in [from, to), in dB.
double loudestDb (const std::vector<float>& y, size_t from, size_t to)
{
    const size_t window = (size_t) (0.01 * kRate);
    double loudest = 0.0;
    for (size_t start = from; start + window <= to; start += window / 4)
    {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
            sum += (double) y[i] * y[i];
        loudest = std::max (loudest, sum / (double) window);
    }
    return 10.0 * std::log10 (loudest + 1.0e-30);
}

TEST (VocalLevel, PhrasesAfterAPauseStartAtTheirSteadyLevel)
{
    // "Hot Vox": phrases of a steady voice with pauses between them, of silence and of room noise
    // 50 dB down. No phrase after the first starts louder than it goes on.
    for (const auto pauseDb : {-200.0, -70.0})
    {
        Leveller l;
        l.params = {true, 80.0f, 85.0f, 40.0f, 50.0f};
        const auto phrase = sine (220.0, -18.0, 2.0);
        const auto pause = sine (997.0, pauseDb, 1.0);
        for (int p = 0; p < 4; ++p)
        {
            l.run (pause);
            l.run (phrase);
            if (p == 0)
                continue;
            const auto steady = loudestDb (l.left, phrase.size() / 2, phrase.size());
            EXPECT_LT (loudestDb (l.left, 0, phrase.size() / 2) - steady, 1.0)
                << "phrase " << p << ", pause " << pauseDb;
        }
    }
}

TEST (VocalLevel, NonFiniteAndHugeInputGiveFiniteOutput)
{
    Leveller l;
    l.params = {true, 100.0f, 100.0f, 100.0f, 100.0f};
    auto x = sine (3000.0, -10.0, 1.0);
    const float wild[]{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0e30f,
                       -3.0e38f};
    for (size_t i = 0; i < x.size(); i += 50)
        x[i] = wild[(i / 50) % 4];
    l.run (x);
    for (size_t i = 0; i < x.size(); ++i)
        ASSERT_TRUE (std::isfinite (l.left[i]) && std::isfinite (l.right[i]) && std::isfinite (l.gains[i])) << i;

    // Clean input afterwards is levelled again.
    l.run (sine (300.0, -20.0, 1.0));
    EXPECT_GT (std::abs (l.left.back()) + std::abs (l.left[l.left.size() - 20]), 0.0f);
    for (auto g : l.gains)
        ASSERT_TRUE (std::isfinite (g));
}
} // namespace
