#pragma once

#include "dsp/analysis/Chroma.h"
#include "dsp/analysis/KeyScoring.h"
#include "dsp/analysis/PitchTracker.h"
#include "dsp/analysis/SoundClassDetector.h"
#include "dsp/analysis/SungNotes.h"

namespace ostrel
{

// The quick analysis requested by the page: class shares, sibilance, high-frequency share, level
// and key over 4 s of non-silent blocks (pauses do not count).
class QuickAnalysis
{
public:
    enum State : int
    {
        idle = 0,
        running = 1,
        done = 2
    };

    // The profile of the voice over its four seconds of non-silent singing.
    struct Result
    {
        float vowel = 0.0f, cons = 0.0f, sib = 0.0f;
        float levelDb = -100.0f;
        float hf = 0.0f;
        int keyRoot = 0;
        int keyMinor = 1;
        float keyConf = 0.0f;
    };

    void prepare (double sampleRate) noexcept { blocksNeeded = 4.0 * sampleRate / PitchTracker::kBlockSize; }

    // Before each block's pitch step. requested: the editor's request, taken for this block;
    // publishedState: the state as the editor may have changed it (cancel, or done acknowledged).
    void beginBlock (bool requested, int publishedState) noexcept;

    // After the sound classes of a non-silent block.
    void addBlock (const RawClasses& raw, const BlockFeatures& features) noexcept;

    // At each analysis hop, before the key detector takes the sung notes.
    void addHop (const SungNotes& sung, const Chroma& voice, const Chroma* song) noexcept;

    int state = idle;
    float progress = 0.0f;
    Result result;

private:
    void finish() noexcept;

    double blocksNeeded = 750.0;
    double count = 0.0, vowelSum = 0.0, consSum = 0.0, sibSum = 0.0, highSum = 0.0, largestRms = 0.0;
    PitchHistogram all{}, bass{}, sungHist{};
};

} // namespace ostrel
