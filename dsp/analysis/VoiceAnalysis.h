// dsp/analysis: what the engine hears in the voice and the song: pitch, sound classes, key, chords, spectra
// and the song recorder. VoiceAnalysis below owns them all; the engine runs it on the audio thread.
#pragma once

#include "dsp/analysis/ChordFollower.h"
#include "dsp/analysis/KeyDetector.h"
#include "dsp/analysis/PitchTracker.h"
#include "dsp/analysis/QuickAnalysis.h"
#include "dsp/analysis/SongRecorder.h"
#include "dsp/analysis/SoundClassDetector.h"
#include "dsp/analysis/SpectralAnalysis.h"

#include <span>

namespace ostrel
{
// Everything the engine hears, in the order of one sample (the undelayed voice):
//   pitch.pushSample (voice)          true: runBlock (every 256 samples)
//   spectral.pushSample (voice, song) true: runHop (every 2048 samples)
//   classes.followLanes()             the per-sample lane weights
//   ... synthesis of the delayed voice ...
//   spectral.pushOutput (out)
class VoiceAnalysis
{
public:
    struct SongRecording
    {
        SongStats& stats;
        std::atomic<int>& lastBar;
        bool on;
        double position; // play position in quarter notes, negative while stopped
        int beatsPerBar; // 1..16
    };

    void prepare (double sampleRate);
    void reset() noexcept;

    // learnRequested: the editor's request taken for this block; learnState: its published value.
    void runBlock (bool learnRequested, int learnState, std::span<const float, 4> sens,
                   const SongRecording& song) noexcept;

    // songGiven: the call has a song input; relearn: the editor's request taken for this hop.
    void runHop (bool songGiven, bool relearn, int keyHold, float follow) noexcept;

    PitchTracker pitch;
    SoundClassDetector classes;
    SpectralAnalysis spectral;
    KeyDetector key;
    ChordFollower chords;
    QuickAnalysis quick;
};
} // namespace ostrel
