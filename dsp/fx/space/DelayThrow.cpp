/*
 * Watches the voice for the end of a phrase, then mixes that phrase's last stretch into cells the
 * delay lines have already written but not yet read. followPhrase() runs an envelope and a
 * decaying peak, counts voiced and silent samples from them and calls fire() once per ending.
 * fire() either copies the sends kept in the rings or starts a choir that step() advances later.
 */
#include "dsp/fx/space/DelayThrow.h"

#include "dsp/fx/space/StageMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ostrel::space
{
namespace
{
// Counts stop here rather than overflow during a long silence or a held note.
constexpr int kCountLimit = (1 << 30) - 1;
}

void DelayThrow::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    rise = coefficient (0.005, newSampleRate);
    fall = coefficient (0.03, newSampleRate);
    // The peak falls to about 0.37 of itself per second, so the thresholds adapt to a quieter
    // passage.
    peakDecay = (float) std::exp (-1.0 / newSampleRate);
    shortestPhrase = (int) (0.15 * newSampleRate);
    phraseEnd = (int) (0.06 * newSampleRate);
    rings.prepare (newSampleRate);
    choir.prepare (newSampleRate);
    reset();
}

void DelayThrow::reset() noexcept
{
    rings.clear();
    choir.reset();
    forgetPhrase();
}

void DelayThrow::forgetPhrase() noexcept
{
    phraseEnv = phrasePeak = 0.0f;
    voicedCount = silentCount = 0;
    phraseArmed = false;
}

void DelayThrow::repair() noexcept
{
    keepFinite (phraseEnv, 0.0f);
    keepFinite (phrasePeak, 0.0f);
}

void DelayThrow::followPhrase (const FxParams& p, float mid, double readLength, float throwAmount, float delayFade,
                               DelayLines& lines) noexcept
{
    followRiseFall (phraseEnv, std::abs (mid), rise, fall);
    phrasePeak = std::max (phrasePeak * peakDecay, phraseEnv);

    // Two thresholds keep the decision from flickering. With a peak of 0.4, silence ends above
    // 0.1, but a voiced stretch lasts until the envelope drops below 0.08.
    const bool voiced = phraseEnv > std::max (0.25f * phrasePeak, 0.002f) ||
                        (phraseEnv >= std::max (0.2f * phrasePeak, 0.002f) && silentCount == 0);
    if (voiced)
    {
        voicedCount = std::min (voicedCount + 1, kCountLimit);
        silentCount = 0;
        if (voicedCount >= shortestPhrase)
            phraseArmed = true;
        return;
    }

    silentCount = std::min (silentCount + 1, kCountLimit);
    // Equality makes this fire once per silence. Gaps shorter than phraseEnd leave voicedCount
    // alone, so short syllables add up to one phrase.
    if (silentCount == phraseEnd && phraseArmed && delayFade > 0.0f)
        fire (p, readLength, throwAmount, delayFade, lines);
    if (silentCount >= phraseEnd)
    {
        phraseArmed = false;
        voicedCount = 0;
    }
}

void DelayThrow::fire (const FxParams& p, double readLength, float throwAmount, float delayFade,
                       DelayLines& lines) noexcept
{
    const bool asChoir = p.dlyChoir >= 1;
    // A choir takes a little while to build: its throw reaches back only as far as the repeats it can
    // still meet once ready.
    const auto reach = (int) readLength - 2 - (asChoir ? choir.readyWithin() : 0);
    // At 48 kHz with readLength 24000 and no choir, reach is 23998 and the 0.45 s limit is 21600,
    // so at most 21600 samples are thrown.
    const auto length = std::min ({reach, (int) (0.45 * sampleRate), choir.capacity()});
    if (length < 1)
        return;

    const auto weight = delayFade * 1.1f * throwAmount;
    if (asChoir)
    {
        choir.start (length, std::min (p.dlyChoir, 3), p.keyRoot, p.keyScale);
        choir.land (weight, p.dlyPing);
        return;
    }

    // The end of the phrase itself, source sample j back from the newest (j = 0).
    const auto rampLength = std::max (1, (int) (0.04 * sampleRate));
    for (int j = 0; j < length; ++j)
    {
        // Fades in from the oldest sample, which would otherwise start with a click.
        const auto fromOldest = length - j;
        const auto w = weight * (fromOldest <= rampLength ? (float) fromOldest / (float) rampLength : 1.0f);
        const auto sourceLeft = rings.left.at (rings.left.writeIndex - 1 - j);
        const auto sourceRight = rings.right.at (rings.right.writeIndex - 1 - j);
        const auto cell = (std::int64_t) lines.left.writeIndex - 1 - j;
        if (p.dlyPing)
            lines.left.at (cell) += w * (0.5f * sourceLeft + 0.5f * sourceRight);
        else
        {
            lines.left.at (cell) += w * sourceLeft;
            lines.right.at (cell) += w * sourceRight;
        }
    }
}
} // namespace ostrel::space
