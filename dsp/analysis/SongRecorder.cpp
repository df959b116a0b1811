#include "dsp/analysis/SongRecorder.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{
namespace
{
void add (std::atomic<float>& slot, float value) noexcept
{
    slot.exchange (slot.load() + value);
}
} // namespace

void recordSongBlock (SongStats& stats, std::atomic<int>& songBar, bool recording, double position, int beatsPerBar,
                      const RawClasses& raw, const BlockFeatures& features) noexcept
{
    if (! recording || position < 0.0)
        return;
    const double bar = std::floor (position / beatsPerBar);
    if (bar < 0.0 || bar >= SongStats::kBars)
        return;

    const auto i = (size_t) bar;
    add (stats.frames[i], 1.0f);
    add (stats.vowel[i], (raw.vowel + raw.nasal) / raw.divisor);
    add (stats.cons[i], (raw.plosive + raw.sibilant) / raw.divisor);
    add (stats.sib[i], raw.sibilanceScore);
    add (stats.rms[i], features.rms);
    songBar.exchange (std::max (songBar.load(), (int) bar));
}

} // namespace ostrel
