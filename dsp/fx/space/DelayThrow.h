#pragma once

#include "dsp/fx/FxParams.h"
#include "dsp/fx/space/ThrowChoir.h"

namespace ostrel::space
{
// The delay's throw: a phrase-end detector on the voice, and when a phrase of at least 150 ms has
// ended 60 ms ago, the end of the phrase (or a choir made from it) is added into the delay lines as
// if it had been sent all along, so it rings on in the repeats.
class DelayThrow
{
public:
    void prepare (double newSampleRate);
    void reset() noexcept;
    // The delay fell silent: the next phrase starts from nothing.
    void forgetPhrase() noexcept;
    void cancelChoir() noexcept { choir.cancel(); }

    // Once per sample of a running delay, after its lines took the sample: keeps the sends, works on a
    // choir in the making and follows the phrase of the voice's mid, throwing at its end.
    void step (const FxParams& p, float sendLeft, float sendRight, float mid, double readLength, float throwAmount,
               float delayFade, DelayLines& lines) noexcept
    {
        rings.push (sendLeft, sendRight, p.heldPitchHz);
        choir.advance (rings, lines);
        if (throwAmount > 0.0f)
            followPhrase (p, mid, readLength, throwAmount, delayFade, lines);
    }
    void repair() noexcept;

    const ThrowChoir& choirInTheMaking() const noexcept { return choir; }

private:
    void followPhrase (const FxParams& p, float mid, double readLength, float throwAmount, float delayFade,
                       DelayLines& lines) noexcept;
    void fire (const FxParams& p, double readLength, float throwAmount, float delayFade, DelayLines& lines) noexcept;

    double sampleRate = 48000.0;
    // Rise, fall and peak decay of the phrase follower; samples of a phrase that arms the throw and of
    // the silence that ends it.
    float rise = 0.0f, fall = 0.0f, peakDecay = 0.0f;
    int shortestPhrase = 0, phraseEnd = 0;

    ThrowRings rings;
    ThrowChoir choir;
    float phraseEnv = 0.0f, phrasePeak = 0.0f;
    int voicedCount = 0, silentCount = 0;
    bool phraseArmed = false;
};
} // namespace ostrel::space
