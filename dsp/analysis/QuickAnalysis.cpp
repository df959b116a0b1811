/*
 * Averages class shares and gathers pitch-class evidence over a fixed count of blocks, then scores
 * the key once. beginBlock restarts the run or adopts the published state, addBlock counts blocks
 * and calls finish at the last one, and addHop fills the histograms in between. Both adders do
 * nothing unless the state is running.
 */
#include "dsp/analysis/QuickAnalysis.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{

void QuickAnalysis::beginBlock (bool requested, int publishedState) noexcept
{
    // Adopting the published state is what lets a cancel stop the sums; a request during a run
    // starts again from zero.
    if (!requested)
    {
        state = publishedState;
        return;
    }
    count = vowelSum = consSum = sibSum = highSum = largestRms = 0.0;
    all.fill (0.0f);
    bass.fill (0.0f);
    sungHist.fill (0.0f);
    progress = 0.0f;
    state = running;
}

void QuickAnalysis::addBlock (const RawClasses& raw, const BlockFeatures& features) noexcept
{
    if (state != running)
        return;
    count += 1.0;
    vowelSum += (raw.vowel + raw.nasal) / raw.divisor;
    consSum += (raw.plosive + raw.sibilant) / raw.divisor;
    sibSum += raw.sibilanceScore;
    highSum += features.highRatio;
    largestRms = std::max (largestRms, (double) features.rms);
    progress = (float) std::min (count / blocksNeeded, 1.0);
    if (count >= blocksNeeded)
        finish();
}

void QuickAnalysis::addHop (const SungNotes& sung, const Chroma& voice, const Chroma* song) noexcept
{
    if (state != running)
        return;
    // Dividing by the total gives each hop's singing a weight of 1, however long the notes were.
    // The same share goes into all and sungHist, as keyScore subtracts one from the other.
    if (sung.total > 1.0f)
    {
        for (size_t pc = 0; pc < 12; ++pc)
        {
            const float m = sung.weight[pc] / sung.total;
            all[pc] += m;
            sungHist[pc] += m;
        }
    }
    else if (voice.isUsable())
    {
        for (size_t pc = 0; pc < 12; ++pc)
            all[pc] += voice.chroma[pc];
    }
    if (song != nullptr && song->isUsable())
    {
        for (size_t pc = 0; pc < 12; ++pc)
        {
            all[pc] += song->chroma[pc];
            bass[pc] += song->bass[pc];
        }
    }
}

void QuickAnalysis::finish() noexcept
{
    const KeyChoice key = bestKey (all, sungHist, bass);
    // count is at least 1 here, since addBlock raises it before calling; the floor limits silence
    // to -120 dB.
    result = {(float) (vowelSum / count),
              (float) (consSum / count),
              (float) (sibSum / count),
              (float) (20.0 * std::log10 (std::max (largestRms, 1e-6))),
              (float) (highSum / count),
              key.root,
              key.minor,
              key.confidence};
    state = done;
}

} // namespace ostrel
