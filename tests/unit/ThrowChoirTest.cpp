// The throw's choir: its pitched voices, their places in the stereo field, in key, as loud as the
// phrase.
#include "dsp/fx/space/ChoirVoicing.h"
#include "dsp/fx/space/ThrowChoir.h"
#include "tests/support/SignalTools.h"
#include "tests/support/SpaceRig.h"

#include <gtest/gtest.h>

namespace
{
constexpr double kRate = 48000.0;

// Throw rings holding a steady sung note, as the delay leaves them.
ostrel::space::ThrowRings singing (double hz, int n)
{
    ostrel::space::ThrowRings rings;
    rings.prepare (kRate);
    for (const auto x : ostrel::test::harmonicTone (hz, n, kRate, 0.1f))
        rings.push (x, x, (float) hz);
    return rings;
}

TEST (ThrowChoir, VoicesAreThePhraseAtOtherPitches)
{
    const auto n = (int) (0.4 * kRate);
    const auto tone = ostrel::test::harmonicTone (220.0, n, kRate, 0.1f);
    for (const auto semitones : {-12.0, 4.0, 7.0, 12.0})
    {
        const auto ratio = std::exp2 (semitones / 12.0);
        std::vector<float> left ((size_t) n), right ((size_t) n);
        std::vector<float> window ((size_t) n);
        ostrel::space::addPitchedVoice (tone.data(), n, kRate / 220.0, ratio, 0, 1.0f, 0.5f, left.data(), right.data(),
                                        window.data(), (int) window.size());
        const ostrel::test::Spectrum l (left.data() + n - (1 << 14), 14, kRate), r (right.data() + n - (1 << 14), 14, kRate);
        // The new fundamental is there, the old one (unless a harmonic of the new) is not.
        EXPECT_GT (l.levelNear (220.0 * ratio), 0.3 * l.levelNear (220.0)) << semitones;
        if (semitones > 0.0)
        {
            EXPECT_LT (l.levelNear (220.0), 0.1 * l.levelNear (220.0 * ratio)) << semitones;
        }
        EXPECT_NEAR (r.levelNear (220.0 * ratio), 0.5 * l.levelNear (220.0 * ratio), 1.0e-3) << semitones;
    }
}

TEST (ThrowChoir, SingsThePhraseInVoices)
{
    const struct
    {
        const char* name;
        int mode, keyRoot;
        std::vector<double> leftOfCentre, rightOfCentre, absent;
    } cases[]{
        {"thirds", 1, -1, {220.0 * std::exp2 (4.0 / 12.0)}, {220.0 * std::exp2 (7.0 / 12.0)}, {}},
        // In C major the third above A is C, not C#.
        {"thirds in key", 1, 0, {220.0 * std::exp2 (3.0 / 12.0)}, {220.0 * std::exp2 (7.0 / 12.0)},
         {220.0 * std::exp2 (4.0 / 12.0)}},
        {"octaves", 2, -1, {110.0}, {}, {}},
        // (The fifth's 330 Hz is also the third harmonic of the octave below, on the left.)
        {"full choir", 3, -1, {110.0, 220.0 * std::exp2 (4.0 / 12.0)}, {}, {}},
    };
    for (const auto& c : cases)
    {
        const auto n = (int) (0.4 * kRate);
        ostrel::space::ThrowChoir choir;
        choir.prepare (kRate);
        choir.build (singing (220.0, n), n, c.mode, c.keyRoot, 1);
        const ostrel::test::Spectrum l (choir.left().data() + n - (1 << 14), 14, kRate);
        const ostrel::test::Spectrum r (choir.right().data() + n - (1 << 14), 14, kRate);

        EXPECT_GT (l.levelNear (220.0), 0.2 * l.levelNear (220.0 * 3.0)) << c.name;
        for (const auto hz : c.leftOfCentre)
            EXPECT_GT (l.levelNear (hz), 1.5 * r.levelNear (hz)) << c.name << " " << hz;
        for (const auto hz : c.rightOfCentre)
            EXPECT_GT (r.levelNear (hz), 1.5 * l.levelNear (hz)) << c.name << " " << hz;
        for (const auto hz : c.absent)
            EXPECT_LT (l.levelNear (hz) + r.levelNear (hz), 0.05 * l.levelNear (220.0)) << c.name << " " << hz;

        // Each side of the choir is as loud as the phrase.
        double phrase = 0.0, voices = 0.0;
        for (size_t k = 0; k < (size_t) n; ++k)
        {
            phrase += (double) choir.phrase()[k] * choir.phrase()[k];
            voices += 0.5 * ((double) choir.left()[k] * choir.left()[k] + (double) choir.right()[k] * choir.right()[k]);
        }
        EXPECT_NEAR (voices / phrase, 1.0, 1.0e-3) << c.name;
    }

    // Fewer than 16 samples: the phrase itself in both.
    const auto rings = singing (220.0, 100);
    ostrel::space::ThrowChoir choir;
    choir.prepare (kRate);
    choir.build (rings, 10, 3, -1, 1);
    for (int k = 0; k < 10; ++k)
    {
        EXPECT_EQ (choir.left()[(size_t) k], rings.left.at (rings.left.writeIndex - 10 + k));
        EXPECT_EQ (choir.right()[(size_t) k], choir.left()[(size_t) k]);
    }
}
} // namespace
