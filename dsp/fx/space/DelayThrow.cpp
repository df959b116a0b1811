// The delay's throw: a phrase-end detector on the voice, and when a phrase of at least 150 ms has
// ended 60 ms ago, the end of the phrase (or a choir made from it) is added into the delay lines as
// if it had been sent all along, so it rings on in the repeats.
#include "dsp/fx/space/SpaceFX.h"
#include "dsp/fx/space/StageMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrel
{
namespace
{
constexpr int kCountLimit = (1 << 30) - 1;
}

SpaceFX::PhraseTimes SpaceFX::phraseTimes() const noexcept
{
    const auto sr = sampleRate;
    return {space::coefficient (0.005, sr), space::coefficient (0.03, sr), (float) std::exp (-1.0 / sr),
            (int) (0.15 * sr), (int) (0.06 * sr)};
}

void SpaceFX::followPhrase (const PhraseTimes& times, float mid, double readLength, float throwAmount) noexcept
{
    space::followRiseFall (phraseEnv, std::abs (mid), times.rise, times.fall);
    phrasePeak = std::max (phrasePeak * times.peakDecay, phraseEnv);

    const bool voiced = phraseEnv > std::max (0.25f * phrasePeak, 0.002f) ||
                        (phraseEnv >= std::max (0.2f * phrasePeak, 0.002f) && silentCount == 0);
    if (voiced)
    {
        voicedCount = std::min (voicedCount + 1, kCountLimit);
        silentCount = 0;
        if (voicedCount >= times.shortestPhrase)
            phraseArmed = true;
        return;
    }

    silentCount = std::min (silentCount + 1, kCountLimit);
    if (silentCount == times.phraseEnd && phraseArmed && delayFade > 0.0f)
        fireThrow (readLength, throwAmount);
    if (silentCount >= times.phraseEnd)
    {
        phraseArmed = false;
        voicedCount = 0;
    }
}

void SpaceFX::fireThrow (double readLength, float throwAmount) noexcept
{
    const auto& p = *params;
    const bool choir = p.dlyChoir >= 1;
    // A choir takes a little while to build: its throw reaches back only as far as the repeats it can
    // still meet once ready.
    const auto reach = (int) readLength - 2 - (choir ? choirReadyWithin : 0);
    const auto length = std::min ({reach, (int) (0.45 * sampleRate), (int) choirLeft.size()});
    if (length < 1)
        return;

    const auto weight = delayFade * 1.1f * throwAmount;
    if (choir)
    {
        startChoir (length, std::min (p.dlyChoir, 3), p.keyRoot, p.keyScale);
        choirThrow.weight = weight;
        choirThrow.ping = p.dlyPing;
        choirThrow.intoDelay = true;
        return;
    }

    // The end of the phrase itself, source sample j back from the newest (j = 0).
    const auto rampLength = std::max (1, (int) (0.04 * sampleRate));
    for (int j = 0; j < length; ++j)
    {
        const auto fromOldest = length - j;
        const auto w = weight * (fromOldest <= rampLength ? (float) fromOldest / (float) rampLength : 1.0f);
        const auto sourceLeft = throwLeft.at (throwLeft.writeIndex - 1 - j);
        const auto sourceRight = throwRight.at (throwRight.writeIndex - 1 - j);
        const auto cell = (std::int64_t) delayLeft.writeIndex - 1 - j;
        if (p.dlyPing)
            delayLeft.at (cell) += w * (0.5f * sourceLeft + 0.5f * sourceRight);
        else
        {
            delayLeft.at (cell) += w * sourceLeft;
            delayRight.at (cell) += w * sourceRight;
        }
    }
}

// Once per sample of the delay: a sample's worth of work on the choir in the making, and once it is
// built its throw into the delay lines. At the sample by which it must be ready it is finished at
// once, whatever that costs.
void SpaceFX::advanceChoirThrow() noexcept
{
    using Step = ChoirThrow::Step;
    auto& job = choirThrow;
    if (job.step == Step::idle)
        return;
    ++job.elapsed;
    job.budget =
        job.elapsed + 1 >= choirReadyWithin ? std::numeric_limits<double>::infinity() : job.budget + choirWorkPerSample;
    if (job.step != Step::add && !workOnChoir())
        return;
    if (job.step == Step::ready)
    {
        job.step = job.intoDelay ? Step::add : Step::idle;
        job.position = 0;
    }
    if (job.step == Step::add)
        addChoirToDelay();
}

void SpaceFX::addChoirToDelay() noexcept
{
    constexpr int stretch = 256;
    auto& job = choirThrow;
    const auto length = job.length;
    const auto rampLength = std::max (1, (int) (0.04 * sampleRate));
    // Oldest first: those sound soonest. Sample k of the choir goes where the throw would have put it
    // when it fired, job.elapsed samples ago.
    while (job.budget > 0.0 && job.position < length)
    {
        const auto to = std::min (length, job.position + stretch);
        for (int k = job.position; k < to; ++k)
        {
            const auto j = length - 1 - k;
            const auto fromOldest = k + 1;
            const auto w = job.weight * (fromOldest <= rampLength ? (float) fromOldest / (float) rampLength : 1.0f);
            const auto sourceLeft = choirLeft[(size_t) k], sourceRight = choirRight[(size_t) k];
            const auto cell = (std::int64_t) delayLeft.writeIndex - 1 - j - job.elapsed;
            if (job.ping)
                delayLeft.at (cell) += w * (0.5f * sourceLeft + 0.5f * sourceRight);
            else
            {
                delayLeft.at (cell) += w * sourceLeft;
                delayRight.at (cell) += w * sourceRight;
            }
        }
        job.budget -= 2.0 * (to - job.position);
        job.position = to;
    }
    if (job.position >= length)
        job.step = ChoirThrow::Step::idle;
}
} // namespace ostrel
