/*
 * Follows a song's chord through smoothed chroma and bass profiles. Each hop, runHop blends in the
 * new spectrum, scores every root and chord type, and lets the winner replace the held chord only
 * by a clear margin. Confidence is then measured on the held chord, whose tones addChordTones
 * passes to a key histogram.
 */
#include "dsp/analysis/ChordFollower.h"

#include "dsp/analysis/ChordTypes.h"
#include "dsp/analysis/Scales.h"
#include "dsp/core/PitchClass.h"

#include <algorithm>
#include <numeric>

namespace ostrel
{

double ChordFollower::score (int chordRoot, int chordType, const KeyContext& key) const noexcept
{
    const auto& chord = kChords[(size_t) std::clamp (chordType, 0, (int) kChords.size() - 1)];
    double in = 0.0;
    bool inKey = key.known;
    int mask = 0;
    for (int i = 0; i < chord.count; ++i)
    {
        const int tone = pitchClass (chordRoot + chord.intervals[(size_t) i]);
        mask |= 1 << tone;
        in += smoothChroma[(size_t) tone];
        inKey = inKey && scaleHasPc (key.minor ? scaleMinor : scaleMajor, key.root, tone);
    }
    double out = 0.0;
    for (int pc = 0; pc < 12; ++pc)
        if ((mask & (1 << pc)) == 0)
            out += smoothChroma[(size_t) pc];

    // Averages rather than sums let triads and four-note chords compete fairly. Three tones of 1/3
    // each with the bass on the root score 0.333 + 0.2 = 0.533, before the small bonus for a chord
    // wholly inside the key.
    double s = in / chord.count - 0.6 * out / (12 - chord.count) + 0.2 * smoothBass[(size_t) pitchClass (chordRoot)];
    if (inKey)
        s += 0.015;
    return s;
}

void ChordFollower::runHop (const Chroma& song, float follow, const KeyContext& key) noexcept
{
    // The share of the new hop runs from 0.08 at follow 0 to 0.68 at 100.
    const float a = follow / 100.0f * 0.6f + 0.08f;
    for (size_t i = 0; i < 12; ++i)
    {
        smoothChroma[i] += a * (song.chroma[i] - smoothChroma[i]);
        smoothBass[i] += a * (song.bass[i] - smoothBass[i]);
    }

    int bestRoot = 0, bestType = 0;
    double best = -1e9;
    for (int r = 0; r < 12; ++r)
        for (int t = 0; t < (int) kChords.size(); ++t)
            if (const double s = score (r, t, key); s > best)
            {
                best = s;
                bestRoot = r;
                bestType = t;
            }

    if (root < 0)
    {
        root = bestRoot;
        type = bestType;
    }
    else if (bestRoot != root || bestType != type)
    {
        bool confirmed = false;
        // The first win sets the count to 1, so a second win in a row confirms the candidate. A
        // hop won by the held chord sets the count to 0 and the candidate starts again.
        if (bestRoot == candidateRoot && bestType == candidateType)
            confirmed = candidateCount++ >= 1;
        else
        {
            candidateRoot = bestRoot;
            candidateType = bestType;
            candidateCount = 1;
        }
        const double current = score (root, type, key);
        // Against a held score of 0.30, a confirmed candidate needs more than 0.3241, while an
        // unconfirmed one needs more than 0.406 to switch at once.
        if (best > current * 1.08 + 0.0001 && (confirmed || best > current * 1.35 + 0.001))
        {
            root = bestRoot;
            type = bestType;
            candidateCount = 0;
        }
    }
    else
    {
        candidateCount = 0;
    }

    const auto& chord = kChords[(size_t) std::clamp (type, 0, (int) kChords.size() - 1)];
    double tones = 0.0;
    for (int i = 0; i < chord.count; ++i)
        tones += smoothChroma[(size_t) pitchClass (root + chord.intervals[(size_t) i])];
    const double total = std::accumulate (smoothChroma.begin(), smoothChroma.end(), 0.0);
    const double share = tones / (total + 1e-9);
    // A chord-tone share of 0.55 or less gives 0, 0.7 gives 0.5, and 0.85 or more gives 1.
    const float raw = (float) std::clamp ((share - 0.55) / 0.3, 0.0, 1.0);
    confidence += 0.3f * (raw - confidence);
}

void ChordFollower::addChordTones (PitchHistogram& all) const noexcept
{
    if (root < 0)
        return;
    const auto& chord = kChords[(size_t) std::clamp (type, 0, (int) kChords.size() - 1)];
    for (int i = 0; i < chord.count; ++i)
        all[(size_t) pitchClass (root + chord.intervals[(size_t) i])] += 0.25f / (float) chord.count;
}

} // namespace ostrel
