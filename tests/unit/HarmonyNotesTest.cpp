// Note choice of a harmony voice: intervals resolved in a key or chromatically, snapping to a scale,
// and the chord-tone search with its costs and its preference for the previous note.
#include "dsp/harmony/HarmonyNotes.h"

#include <gtest/gtest.h>

namespace
{
using namespace ostrel;

// Interval choices by name.
constexpr int minus2Oct = 0, minusOct = 1, minus5th = 2, minus3rd = 4, unison = 5, plus3rd = 6, plus4th = 7,
              plus5th = 8, plus6th = 9, plusOct = 10, plus10th = 11, plus2Oct = 13;
constexpr int minor = 0, major = 1, dorian = 2, pentatonic = 3, harmonicMinor = 4, chromatic = 5;

TEST (HarmonyNote, IntervalsInKeyAndWithout)
{
    const struct
    {
        int sung, choice, root, scale;
        bool inKey;
        int note;
        bool ok;
    } cases[]{
        // C major, sung E: thirds and sixths are scale steps.
        {64, plus3rd, 0, major, true, 67, true},
        {64, plus6th, 0, major, true, 72, true},
        {64, plus5th, 0, major, true, 71, true},
        {64, plus4th, 0, major, true, 69, true},
        {64, minus3rd, 0, major, true, 60, true},
        {64, plus10th, 0, major, true, 79, true},
        {64, plusOct, 0, major, true, 76, true},
        {64, minus2Oct, 0, major, true, 40, true},
        {64, unison, 0, major, true, 64, true},
        {61, plus3rd, 0, major, true, 64, true}, // off the scale: counted from the scale note below
        // A minor pentatonic: a fifth is three of its steps, a third one step.
        {57, plus5th, 9, pentatonic, true, 64, true},
        {57, plus3rd, 9, pentatonic, true, 60, true},
        {57, minus3rd, 9, pentatonic, true, 55, true},
        {57, plusOct, 9, pentatonic, true, 69, true},
        {45, minus5th, 9, pentatonic, true, 38, true}, // into the octave below
        // Other scales.
        {64, plus3rd, 9, harmonicMinor, true, 68, true},
        {49, plus3rd, 2, dorian, true, 52, true},
        {60, plus3rd, 9, minor, true, 64, true},
        {60, plus3rd, 0, chromatic, true, 64, true},
        {60, plus6th, 0, chromatic, true, 69, true},
        // Without a key every choice is chromatic; those that need a key are not ok.
        {60, plus3rd, 0, major, false, 64, false},
        {60, minus3rd, 0, major, false, 56, false},
        {60, plus6th, 0, major, false, 69, false},
        {60, plus10th, 0, major, false, 76, false},
        {60, plus5th, 0, major, false, 67, true},
        {60, minusOct, 0, major, false, 48, true},
        // Out-of-range choices are clamped.
        {60, 20, 0, major, true, 84, true},
        {60, -3, 0, major, true, 36, true},
        {60, plus2Oct, 0, major, false, 84, true},
    };

    for (const auto& c : cases)
    {
        bool ok = !c.ok;
        EXPECT_EQ (harmonyNote (c.sung, c.choice, c.root, c.scale, c.inKey, ok), c.note)
            << c.sung << " choice " << c.choice << " root " << c.root << " scale " << c.scale << " key " << c.inKey;
        EXPECT_EQ (ok, c.ok) << c.sung << " choice " << c.choice;
    }
}

TEST (HarmonyNote, SnapToScalePrefersTheUpperOfTwoEquallyNearNotes)
{
    const struct
    {
        float note;
        int root, scale;
        float snapped;
    } cases[]{
        {60.4f, 0, major, 60.0f},         {61.0f, 0, major, 62.0f},         {63.0f, 0, major, 64.0f},
        {60.5f, 0, major, 62.0f},         {59.0f, 9, pentatonic, 60.0f},    {58.0f, 9, pentatonic, 57.0f},
        {61.0f, 9, pentatonic, 62.0f},    {-1.0f, 0, major, -1.0f},         {61.6f, 0, chromatic, 62.0f},
        {66.0f, 9, harmonicMinor, 65.0f}, {68.0f, 9, harmonicMinor, 68.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ (snapToScale (c.note, c.root, c.scale), c.snapped) << c.note << " scale " << c.scale;
}

ChordTones tonesOf (std::initializer_list<int> pcs)
{
    ChordTones tones;
    for (const int pc : pcs)
        tones.add (pc);
    return tones;
}

TEST (ChordToneSearch, CostsAndChoice)
{
    const auto cMajorTriad = tonesOf ({0, 4, 7});
    const auto cMajorNinth = tonesOf ({0, 4, 7, 11, 2});
    TakenNotes none, e4Taken;
    e4Taken.add (64);

    // Candidates on the wrong side of the sung note, on its pitch class or off the chord are unusable.
    const ChordToneSearch up{cMajorTriad, none, 64, 67, -1, -1, major};
    EXPECT_EQ (up.cost (60), kUnusableTone);
    EXPECT_EQ (up.cost (76), kUnusableTone);
    EXPECT_EQ (up.cost (69), kUnusableTone);
    EXPECT_DOUBLE_EQ (up.cost (67), 0.0);
    EXPECT_DOUBLE_EQ (up.cost (72), 5.0);

    // Clashing intervals, the tritone, a fourth chord tone, a note off the key and a taken note cost extra.
    const ChordToneSearch fromD{cMajorNinth, e4Taken, 62, 65, -1, -1, major};
    EXPECT_DOUBLE_EQ (fromD.cost (64), 1.0 + 7.0 + 4.0); // a second above, taken
    EXPECT_DOUBLE_EQ (fromD.cost (67), 2.0);
    EXPECT_DOUBLE_EQ (fromD.cost (71), 6.0 + 1.5); // fourth tone, a major sixth above D
    const ChordToneSearch outOfKey{tonesOf ({1, 5, 8}), none, 60, 65, -1, 0, major};
    EXPECT_DOUBLE_EQ (outOfKey.cost (65), 0.0);
    EXPECT_DOUBLE_EQ (outOfKey.cost (68), 3.0 + 6.0); // G# is outside C major
    EXPECT_DOUBLE_EQ (outOfKey.cost (66), kUnusableTone);
    const ChordToneSearch tritone{tonesOf ({6}), none, 60, 64, -1, -1, major};
    EXPECT_DOUBLE_EQ (tritone.cost (66), 2.0 + 6.0);
    // Distance from the voice's previous note counts 0.6 per semitone, at most 3.
    const ChordToneSearch fromPrevious{cMajorTriad, none, 60, 64, 67, -1, major};
    EXPECT_DOUBLE_EQ (fromPrevious.cost (64), 0.6 * 3);
    EXPECT_DOUBLE_EQ (fromPrevious.cost (67), 3.0);
    EXPECT_DOUBLE_EQ (fromPrevious.cost (76), 12.0 + 3.0);

    // The cheapest candidate within a fifth wins; equal costs keep the lower note.
    const ChordToneSearch fromG{cMajorTriad, none, 55, 62, -1, -1, major};
    EXPECT_EQ (chordHarmonyNote (fromG, -1), 60);
    // Only the sung note's own pitch class: the plain note stays.
    const ChordToneSearch nothing{tonesOf ({0}), none, 60, 64, -1, -1, major};
    EXPECT_EQ (chordHarmonyNote (nothing, -1), 64);
}

TEST (ChordToneSearch, ThePreviousNoteHoldsWhileNearlyAsGood)
{
    // Sung C, plain F: E costs 1, G costs 2.
    const auto eAndG = tonesOf ({4, 7});
    TakenNotes none;
    const ChordToneSearch search{eAndG, none, 60, 65, -1, -1, major};

    const struct
    {
        int prev, chosen;
    } cases[]{
        {-1, 64}, // no previous note
        {67, 67}, // within 1.5 of the best: kept
        {64, 64}, // already the best
        {62, 64}, // a second above the sung note is never held on to
        {66, 64}, // nor the tritone
        {55, 64}, // more than a fifth from the plain note
        {72, 64}, // not a usable tone
    };
    for (const auto& c : cases)
        EXPECT_EQ (chordHarmonyNote (search, c.prev), c.chosen) << "prev " << c.prev;

    // Beyond 1.5 of the best the best wins: with only G and A, G (2) against A (4).
    const ChordToneSearch gAndA{tonesOf ({7, 9}), none, 60, 65, -1, -1, major};
    EXPECT_EQ (chordHarmonyNote (gAndA, 69), 67);
}
} // namespace
