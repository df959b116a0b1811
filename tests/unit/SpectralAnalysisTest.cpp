// Spectra, chroma and clarity of the analysis hop.
#include "tests/support/EngineHarness.h"
#include "tests/support/RealTimeCounters.h"
#include "tests/support/TestSignals.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
using namespace ostrel::test;

constexpr double kRate = 48000.0;
constexpr int kHop = ostrel::SpectralAnalysis::kHopSize;

// Runs whole hops of voice (and song) through a bare spectral stage; the output ring gets outGain x voice.
void runHops (ostrel::SpectralAnalysis& s, const std::vector<float>& voice, const std::vector<float>* song = nullptr,
              float outGain = 1.0f)
{
    for (size_t i = 0; i < voice.size(); ++i)
    {
        if (s.pushSample (voice[i], song != nullptr ? (*song)[i] : 0.0f))
            s.runHop (song != nullptr);
        s.pushOutput (outGain * voice[i]);
    }
}

int bandOf (double hz)
{
    const double top = std::min (0.45 * kRate, 16000.0);
    return (int) std::floor (64.0 * std::log (hz / 40.0) / std::log (top / 40.0));
}

// The thresholds downstream are absolute magnitudes: a sine of amplitude A peaks at A x 2048 in
// the windowed, unnormalised transform (specIn reads 20 log10 (2A)), whichever FFT engine is used.
TEST (SpectralAnalysis, SpectrumHasTheUnnormalisedScale)
{
    for (float amplitude : {0.5f, 0.05f})
    {
        ostrel::SpectralAnalysis s;
        s.prepare (kRate);
        const double hz = 64 * kRate / 4096; // on a bin: no scalloping
        runHops (s, sine (kRate, hz, 3 * kHop / kRate, amplitude));
        EXPECT_NEAR (s.specIn[(size_t) bandOf (hz)], 20.0f * std::log10 (2.0f * amplitude), 0.05f) << amplitude;
        EXPECT_NEAR (s.specOut[(size_t) bandOf (hz)], 20.0f * std::log10 (2.0f * amplitude), 0.05f) << amplitude;
    }
}

// The FFT engine must not allocate on the audio thread (JUCE's FFTW plans do, once per transform).
TEST (SpectralAnalysis, HopNeverAllocatesOrLocks)
{
    ostrel::SpectralAnalysis s;
    s.prepare (kRate);
    const auto voice = sine (kRate, 440.0, 3 * kHop / kRate, 0.3f);
    ostrel::test::RealTimeCounts counts;
    {
        ostrel::test::RealTimeWatch watch;
        runHops (s, voice, &voice);
        counts = watch.counts();
    }
    EXPECT_TRUE (counts.clean()) << counts.allocations << " allocations, " << counts.locks << " locks";
    EXPECT_TRUE (s.songPresent);
}

// What the engine publishes after its hops: the spectra and the song's presence.
TEST (SpectralAnalysis, EnginePublishesTheSpectra)
{
    EngineHarness h (kRate);
    const double hz = 64 * kRate / 4096;
    const auto voice = sine (kRate, hz, 3 * kHop / kRate, 0.5f);
    h.run (voice, voice);
    EXPECT_NEAR (h.e.published.specIn[(size_t) bandOf (hz)].load(), 0.0f, 0.05f);
    EXPECT_TRUE (h.e.published.songPresent.load());
    h.run (voice);
    EXPECT_FALSE (h.e.published.songPresent.load());
    EXPECT_EQ (h.e.published.chordRoot.load(), -1);
}

TEST (SpectralAnalysis, SilenceLetsTheSpectrumFallSixDbPerHop)
{
    ostrel::SpectralAnalysis s;
    s.prepare (kRate);
    runHops (s, sine (kRate, 1000.0, 2 * 4096 / kRate, 0.5f));
    // Two hops of silence clear the window; from then on only the fall is left.
    runHops (s, silence (kRate, 2 * kHop / kRate));
    const int band = bandOf (1000.0);
    const float start = s.specIn[(size_t) band];
    runHops (s, silence (kRate, 3 * kHop / kRate));
    EXPECT_NEAR (s.specIn[(size_t) band], start - 18.0f, 1e-4f);
    runHops (s, silence (kRate, 40 * kHop / kRate));
    EXPECT_FLOAT_EQ (s.specIn[(size_t) band], -120.0f);
}

TEST (Chroma, PureToneIsOnePitchClass)
{
    ostrel::SpectralAnalysis s;
    s.prepare (kRate);
    runHops (s, sine (kRate, 440.0, 3 * kHop / kRate, 0.3f));
    EXPECT_GT (s.voiceChroma.chroma[9], 0.999f);
    EXPECT_NEAR (std::accumulate (s.voiceChroma.chroma.begin(), s.voiceChroma.chroma.end(), 0.0f), 1.0f, 1e-5f);
    EXPECT_TRUE (s.voiceChroma.isUsable());
}

// usable = 30 x magnitude / sqrt (bin) x (1 - 1.6 x distance to the nearest note); tones on bins
// 65 (761.7 Hz, half a semitone between F#5 and G5) and 67 (785.2 Hz, G5 + 0.03) both count as G.
TEST (Chroma, WeightFallsWithDistanceToTheNearestNote)
{
    for (int bin : {65, 67})
    {
        ostrel::SpectralAnalysis s;
        s.prepare (kRate);
        const double hz = bin * kRate / 4096;
        runHops (s, sine (kRate, hz, 3 * kHop / kRate, 0.1f));
        const double note = 12.0 * std::log2 (hz / 440.0) + 69.0;
        const double w = 1.0 - 1.6 * std::abs (note - std::round (note));
        EXPECT_GT (s.voiceChroma.chroma[7], 0.999f) << bin;
        EXPECT_NEAR (s.voiceChroma.usable, 30.0 * 2048.0 * 0.1 / std::sqrt ((double) bin) * w, 0.5) << bin;
    }
}

TEST (Chroma, BassBelowFiftyFiveHzCountsOnlyAsBass)
{
    ostrel::SpectralAnalysis s;
    s.prepare (kRate);
    // A 41.2 Hz E1 alone: bass E, no chroma.
    runHops (s, sine (kRate, noteHz (28), 3 * kHop / kRate, 0.3f));
    EXPECT_FLOAT_EQ (s.voiceChroma.bass[4], 1.0f);
    EXPECT_FLOAT_EQ (std::accumulate (s.voiceChroma.bass.begin(), s.voiceChroma.bass.end(), 0.0f), 1.0f);
    EXPECT_FLOAT_EQ (s.voiceChroma.usable, 0.0f);
    // With a G3 above it: the chroma is all G and the bass still E.
    runHops (s, mix ({sine (kRate, noteHz (28), 3 * kHop / kRate, 0.3f),
                      sine (kRate, noteHz (55), 3 * kHop / kRate, 0.3f)}));
    EXPECT_FLOAT_EQ (s.voiceChroma.bass[4], 1.0f);
    EXPECT_GT (s.voiceChroma.chroma[7], 0.99f);
}

TEST (SpectralAnalysis, SongIsPresentOnlyAboveItsPowerThreshold)
{
    const struct
    {
        float amplitude;
        bool present;
    } cases[]{{0.0f, false}, {0.0003f, false}, {0.01f, true}};
    for (const auto& c : cases)
    {
        ostrel::SpectralAnalysis s;
        s.prepare (kRate);
        const auto voice = silence (kRate, 3 * kHop / kRate);
        const auto song = sine (kRate, 440.0, 3 * kHop / kRate, c.amplitude);
        runHops (s, voice, &song);
        EXPECT_EQ (s.songPresent, c.present) << c.amplitude;
        EXPECT_EQ (s.songChroma.isUsable(), c.present) << c.amplitude;
    }
    // Without a song input the flag stays false whatever the song samples were.
    ostrel::SpectralAnalysis s;
    s.prepare (kRate);
    const auto song = sine (kRate, 440.0, 3 * kHop / kRate, 0.3f);
    for (size_t i = 0; i < song.size(); ++i)
        if (s.pushSample (0.0f, song[i]))
            s.runHop (false);
    EXPECT_FALSE (s.songPresent);
}

// Clarity needs 12 hops of voice among the last 34; it reads 1 when the output moves with the
// voice, 0 when it does not move at all, and drifts back to -1 when the voice stops.
TEST (SpectralAnalysis, ClarityFollowsTheVoiceHistory)
{
    // A melody, so that the third-octave bands move from hop to hop.
    const auto sung = melody (kRate, {60, 64, 67, 72, 67, 64, 62, 65, 69, 71, 67, 60}, 0.12);
    for (float outGain : {1.0f, 0.0f})
    {
        ostrel::SpectralAnalysis s;
        s.prepare (kRate);
        std::vector<float> clarity;
        for (size_t i = 0; i < sung.size(); ++i)
        {
            if (s.pushSample (sung[i], 0.0f))
            {
                s.runHop (false);
                clarity.push_back (s.clarity);
            }
            s.pushOutput (outGain * sung[i]);
        }
        ASSERT_GE (clarity.size(), 14u);
        for (size_t hop = 0; hop < 11; ++hop)
            EXPECT_FLOAT_EQ (clarity[hop], -1.0f) << hop;
        if (outGain > 0.0f)
            EXPECT_GT (clarity.back(), 0.95f);
        else
            EXPECT_FLOAT_EQ (clarity.back(), 0.0f);
    }

    ostrel::SpectralAnalysis s;
    s.prepare (kRate);
    runHops (s, sung);
    ASSERT_GT (s.clarity, 0.9f);
    // Without voice in the history clarity decays by 5 % of its distance to -1 per hop, and shows
    // -1 once below -0.5.
    std::vector<float> decay;
    for (int hop = 0; hop < 80; ++hop)
    {
        runHops (s, silence (kRate, kHop / kRate));
        decay.push_back (s.clarity);
    }
    int decaying = 0;
    for (size_t i = 1; i < decay.size(); ++i)
        if (decay[i] < decay[i - 1] && decay[i] > -1.0f)
        {
            ++decaying;
            EXPECT_NEAR (decay[i] + 1.0f, 0.95f * (decay[i - 1] + 1.0f), 1e-5f) << i;
        }
    EXPECT_GT (decaying, 10);
    EXPECT_FLOAT_EQ (decay.back(), -1.0f);

    s.reset();
    EXPECT_FLOAT_EQ (s.clarity, -1.0f);
}
} // namespace
