#pragma once

#include "dsp/analysis/SungNotes.h"
#include "dsp/core/Biquad.h"
#include "dsp/core/VectorKernels.h"

#include <array>

namespace ostrel
{

// Level and spectral-balance features of one 256-sample block, shared with the sound classes.
struct BlockFeatures
{
    float rms = 0.0f;
    float rmsMax = 0.01f;   // running maximum, falling 0.05 % per block
    float highRatio = 0.0f; // share of the block's energy above 4 kHz
    float lowRatio = 0.0f;  // share below 500 Hz
    float confidence = 0.0f;
    bool silent = true;
    bool pitched = false; // a usable pitch, whether accepted, held or awaiting confirmation
};

// YIN pitch tracking on a decimated copy of the voice, once per 256-sample block, with median,
// octave-jump hold and two-block confirmation of each new phrase.
class PitchTracker
{
public:
    static constexpr int kBlockSize = 256;
    static constexpr float kSilenceRms = 0.0015f;
    // Pitches taken, in Hz (exclusive): a bass's low E to a soprano's F6.
    static constexpr float kLowestPitch = 60.0f, kHighestPitch = 1500.0f;

    PitchTracker() { prepare (48000.0); }
    void prepare (double sampleRate);
    void reset() noexcept;

    // One sample of the undelayed mono voice; true when the block step is due.
    bool pushSample (float voice) noexcept;
    void runBlock() noexcept;

    const BlockFeatures& features() const noexcept { return block; }
    float rawPitch() const noexcept { return rawF0; }
    int decimation() const noexcept { return decim; }
    double decimatedRate() const noexcept { return decimRate; }

    float heldPitchHz = 0.0f;
    float pitchConf = 0.0f;
    float blockPitch = 0.0f; // the accepted pitch of the last block, 0 when none
    bool freshPitch = true;  // set when a new phrase is confirmed; the harmony stage clears it
    SungNotes sungNotes;     // taken and cleared by the key detector at each hop

private:
    static constexpr int kRingSize = 1024;

    void runYin() noexcept;
    void postProcess() noexcept;
    void accept (float pitch) noexcept;
    void countUnvoiced() noexcept;

    double sampleRate = 48000.0;
    int decim = 4, decimCounter = 0;
    double decimRate = 12000.0;
    Biquad lowPassA, lowPassB, highPass4k, lowPass500;

    std::array<float, kRingSize> ring{};
    std::array<float, kRingSize> work{};
    std::array<float, kRingSize> dPrime{};
    int ringPos = 0;
    const VectorKernels* kernels = &vectorKernels();

    int blockCounter = 0;
    double energy = 0.0, energyHigh = 0.0, energyLow = 0.0;

    float rawF0 = 0.0f, rawConf = 0.0f;
    bool rawVoiced = false;
    BlockFeatures block;

    float lastPitch = 130.8f;
    std::array<float, 3> median{};
    int medianIndex = 0;
    int octaveHold = 0;
    int unvoicedBlocks = 100;
    float candidate = 0.0f;
};

} // namespace ostrel
