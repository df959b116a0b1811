#pragma once

#include "dsp/analysis/PitchTracker.h"
#include "dsp/analysis/SoundClassDetector.h"

#include <array>
#include <atomic>

namespace ostrel
{

// Per-bar sums of the recorded song, written by the audio thread and cleared and read by the editor.
struct SongStats
{
    static constexpr int kBars = 512;
    using Bars = std::array<std::atomic<float>, kBars>;

    Bars frames{}, vowel{}, cons{}, sib{}, rms{};
};

// Adds a non-silent block's class values to the bar under the play position while recording.
// position: the block's play position in quarter notes, negative while the host is stopped;
// beatsPerBar: already clamped to 1..16.
void recordSongBlock (SongStats& stats, std::atomic<int>& songBar, bool recording, double position, int beatsPerBar,
                      const RawClasses& raw, const BlockFeatures& features) noexcept;

} // namespace ostrel
