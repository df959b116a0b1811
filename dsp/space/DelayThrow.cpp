// The delay's throw: a phrase-end detector on the voice, and when a phrase of at least 150 ms has
// ended 60 ms ago, the end of the phrase (or a choir made from it) is added into the delay lines as
// if it had been sent all along, so it rings on in the repeats.
#include "dsp/SpaceFX.h"
#include "dsp/space/StageMath.h"

#include <cmath>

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
    const auto length = std::min ({(int) readLength - 2, (int) (0.45 * sampleRate), (int) choirLeft.size()});
    if (length < 1)
        return;

    const bool choir = p.dlyChoir >= 1;
    if (choir)
        buildChoir (length, std::min (p.dlyChoir, 3), p.keyRoot, p.keyScale);

    // Source sample j back from the newest (j = 0); the choir buffers hold the oldest first.
    const auto source = [&] (const std::vector<float>& voices, const FloatRing& sends, int j)
    {
        return choir ? voices[(size_t) (length - 1 - j)] : sends.at (sends.writeIndex - 1 - j);
    };
    const auto rampLength = std::max (1, (int) (0.04 * sampleRate));
    const auto weight = delayFade * 1.1f * throwAmount;
    for (int j = 0; j < length; ++j)
    {
        const auto fromOldest = length - j;
        const auto w = weight * (fromOldest <= rampLength ? (float) fromOldest / (float) rampLength : 1.0f);
        const auto sourceLeft = source (choirLeft, throwLeft, j), sourceRight = source (choirRight, throwRight, j);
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
} // namespace ostrel
