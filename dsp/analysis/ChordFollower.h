#pragma once

#include "dsp/analysis/Chroma.h"
#include "dsp/analysis/KeyScoring.h"

namespace ostrel
{

// The key the chord scores lean towards: chords inside a known key get a small bonus.
struct KeyContext
{
    bool known = false;
    int root = 0;
    bool minor = true;
};

// Names the song's chord once per hop from its smoothed chroma and bass, with hysteresis against
// flickering between close scores, and measures how clearly the song spells it.
class ChordFollower
{
public:
    // One hop with a present song whose chroma is usable; follow is the follow amount in %.
    void runHop (const Chroma& song, float follow, const KeyContext& key) noexcept;

    double score (int root, int type, const KeyContext& key) const noexcept;

    // Adds 0.25 / tone count to each tone of the current chord (the key detector's all-notes input).
    void addChordTones (PitchHistogram& all) const noexcept;

    int root = -1; // -1 until a chord was heard; kept when the song stops
    int type = 0;  // index into kChords
    float confidence = 0.0f;

private:
    PitchHistogram smoothChroma{}, smoothBass{};
    int candidateRoot = -1, candidateType = 0, candidateCount = 0;
};

} // namespace ostrel
