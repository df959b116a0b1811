/*
 * Adds a block's values to the running sums of the bar it falls in, then raises the highest bar
 * reached. Each slot is atomic on its own, not the set of them.
 */
#include "dsp/analysis/SongRecorder.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{
namespace
{
// Read-modify-write, so that the editor's clearing of a bar is never overwritten by a stale sum.
void add (std::atomic<float>& slot, float value) noexcept
{
    slot.fetch_add (value);
}

// A failed exchange reloads seen, so the loop ends once the stored bar is as high; it is not
// lowered here.
void raiseTo (std::atomic<int>& last, int bar) noexcept
{
    int seen = last.load();
    while (seen < bar && !last.compare_exchange_weak (seen, bar))
    {
    }
}
} // namespace

void recordSongBlock (SongStats& stats, std::atomic<int>& songBar, bool recording, double position, int beatsPerBar,
                      const RawClasses& raw, const BlockFeatures& features) noexcept
{
    if (!recording || position < 0.0)
        return;
    // Position 9.5 in 4 beats is bar 2. The range is tested before the cast, which a huge position
    // would overflow.
    const double bar = std::floor (position / beatsPerBar);
    if (bar < 0.0 || bar >= SongStats::kBars)
        return;

    const auto i = (size_t) bar;
    add (stats.frames[i], 1.0f);
    add (stats.vowel[i], (raw.vowel + raw.nasal) / raw.divisor);
    add (stats.cons[i], (raw.plosive + raw.sibilant) / raw.divisor);
    add (stats.sib[i], raw.sibilanceScore);
    add (stats.rms[i], features.rms);
    raiseTo (songBar, (int) bar);
}

} // namespace ostrel
