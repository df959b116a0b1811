/*
 * Works out which note a harmony voice sings against a sung one. harmonyNote gives the plain note
 * of an interval, and chordHarmonyNote may replace it with a chord tone, using
 * ChordToneSearch::cost to weigh nearby candidates. The costs depend on the order tones were added
 * and on the notes earlier voices took, so both lists must be filled beforehand.
 */
#include "dsp/harmony/HarmonyNotes.h"

#include "dsp/analysis/Scales.h"
#include "dsp/core/PitchClass.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ostrel
{
namespace
{
constexpr int floorDiv (int a, int b) noexcept
{
    const int q = a / b;
    // Rounds toward minus infinity: -1 over 12 gives -1, where plain division gives 0.
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Intervals that clash with the sung note: a second or a seventh either way.
constexpr bool isClash (int interval) noexcept
{
    return interval == 1 || interval == 2 || interval == 10 || interval == 11;
}
} // namespace

int harmonyNote (int sung, int choice, int root, int scale, bool inKey, bool& ok) noexcept
{
    ok = true;
    const auto c = (size_t) std::clamp (choice, 0, kIntervalChoices - 1);
    // Halves round away from zero, so 3.5 becomes 4 and -3.5 becomes -4.
    const auto semis = (int) std::lround (kHarmSemis[c]);

    if (!inKey)
    {
        if (kHarmNeedsKey[c])
            ok = false;
        return sung + semis;
    }

    const auto s = std::clamp (scale, 0, kScaleCount - 1);
    if (s == scaleChromatic)
        return sung + semis;

    const auto& row = scaleRow (s);
    const int n = row.count;
    const int t = floorDiv (sung - root, 12);
    const int rel = sung - root - 12 * t;
    int u = 0;
    // A sung note between two degrees counts as the lower one.
    while (u + 1 < n && row.intervals[(size_t) u + 1] <= rel)
        ++u;

    // Other scale sizes keep octaves exact: with five notes, 7 steps become 5 and 2 become 1.
    const int steps = n == 7 ? kHarmSteps[c] : (int) std::lround ((double) kHarmSteps[c] * n / 7.0);
    const int shifted = u + steps;
    const int w = floorDiv (shifted, n);
    // With root 0 and a major scale, 60 moved by -2 steps reaches degree 5 one octave down, which
    // is 57.
    return root + row.intervals[(size_t) (shifted - n * w)] + 12 * (t + w);
}

float snapToScale (float note, int root, int scale) noexcept
{
    const auto r = (int) std::lround (note);
    for (int i = 0; i <= 6; ++i)
    {
        if (scaleHasPc (scale, root, r + i))
            return (float) (r + i);
        if (scaleHasPc (scale, root, r - i))
            return (float) (r - i);
    }
    return (float) r;
}

int ChordTones::indexOf (int note) const noexcept
{
    const int p = pitchClass (note);
    for (int i = 0; i < count; ++i)
        if (pc[(size_t) i] == p)
            return i;
    return -1;
}

void ChordTones::add (int note) noexcept
{
    // Duplicates and a full list are ignored.
    if (count < (int) pc.size() && !contains (note))
        pc[(size_t) count++] = pitchClass (note);
}

int TakenNotes::occurrences (int note) const noexcept
{
    return (int) std::count (notes.begin(), notes.begin() + count, note);
}

void TakenNotes::add (int note) noexcept
{
    if (count < (int) notes.size())
        notes[(size_t) count++] = note;
}

double ChordToneSearch::cost (int x) const noexcept
{
    const int index = tones.indexOf (x);
    const bool up = plain > sung;
    const int interval = pitchClass (x - sung);
    if (index < 0 || (up ? x <= sung : x >= sung) || interval == 0)
        return kUnusableTone;

    double c = std::abs (x - plain);
    // Travel stops costing more beyond 5 semitones.
    if (previousVoice >= 0)
        c += std::min (0.6 * std::abs (x - previousVoice), 3.0);
    if (isClash (interval))
        c += 7.0;
    if (interval == 6)
        c += 6.0;
    if (index >= 3)
        c += 1.5;
    if (keyRoot >= 0 && !scaleHasPc (scale, keyRoot, x))
        c += 6.0;
    return c + 4.0 * taken.occurrences (x);
}

int chordHarmonyNote (const ChordToneSearch& search, int prev) noexcept
{
    const int plain = search.plain;
    int best = plain;
    double bestCost = kUnusableTone;
    for (int x = plain - 7; x <= plain + 7; ++x)
    {
        const auto c = search.cost (x);
        // On equal cost the lower note wins, as candidates rise.
        if (c < bestCost)
        {
            bestCost = c;
            best = x;
        }
    }
    if (bestCost >= kUnusableTone)
        return plain;

    const int sung = search.sung;
    if (prev < 0 || isClash (pitchClass (prev - sung)) || pitchClass (prev - sung) == 6)
        return best;
    if (prev == best || std::abs (prev - plain) > 7)
        return best;
    // An unusable prev costs 1e9 and fails here.
    return search.cost (prev) <= bestCost + 1.5 ? prev : best;
}

} // namespace ostrel
