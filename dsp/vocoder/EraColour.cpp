/*
 * Applies one era's colour to a stereo sample pair in place, chosen per sample by the era index.
 * The saturating eras keep no state, while the radio and delay eras keep theirs in the output
 * stage passed in, so they must be called once per sample and in order. Hiss is scaled from noise
 * values the caller supplies, or drawn from its generator where the right channel needs its own.
 */
#include "dsp/vocoder/EraColour.h"

#include "dsp/core/DspMath.h"
#include "dsp/vocoder/EngineChoices.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel
{
namespace
{
// Dividing by d undoes the gain put in front of tanh, so quiet signals keep about their level
// while peaks are pressed down. At drive 100, d is 4: quiet input gains a factor of 1.33 and the
// output levels off at 0.33. At drive 0 it is plain tanh.
float saturate (float x, float drive, float hiss) noexcept
{
    const float d = 1.0f + 3.0f * drive / 100.0f;
    return std::tanh (x * d) / d * (1.0f + drive / 300.0f) + hiss;
}

// With 32 steps, 0.1 becomes 3.2, rounds to 3 and returns as 0.09375.
float crush (float x, float steps) noexcept
{
    return std::round (x * steps) / steps;
}

void lofiRadio (EngineOutputStage& s, const EngineParams& p, float carrierNoise, float& left, float& right) noexcept
{
    // The filters run on every sample, held or not, so their memory follows the continuous signal.
    left = s.lofiLowPass[0].process (s.lofiHighPass[0].process (left));
    right = s.lofiLowPass[1].process (s.lofiHighPass[1].process (right));

    const float d = p.drive / 100.0f;
    // A new pair is taken every hold + 1 samples: each sample at drive 0, every second at 20,
    // every sixth at 100.
    const long hold = std::lroundf (5.0f * d);
    if (s.lofiCounter >= hold)
    {
        // From 4096 steps per unit at drive 0 down to 32 at drive 100.
        const float steps = std::exp2 (12.0f - 7.0f * d);
        s.lofiHeldL = crush (left, steps);
        s.lofiHeldR = crush (right, steps);
        s.lofiCounter = 0;
    }
    else
    {
        ++s.lofiCounter;
    }

    // Added after the hold, so the hiss changes every sample and is not crushed.
    const float hiss = 0.01f * (p.noise / 100.0f) * carrierNoise;
    left = s.lofiHeldL + hiss;
    right = s.lofiHeldR + hiss;
}

// Expects a delay from 1 to size - 2. With size 1924, write position 10 and delay 576.5, the
// position is -566.5, wraps to 1357.5, and the result lies halfway between samples 1357 and 1358.
float readRing (const std::vector<float>& ring, int writePos, float delay) noexcept
{
    const auto size = (int) ring.size();
    float position = (float) writePos - delay;
    if (position < 0.0f)
        position += (float) size;
    // A tiny negative position plus the size can round to the size itself, one past the end; the
    // limit keeps the index inside.
    const auto i = std::min ((int) position, size - 1);
    const auto next = (i + 1) % size;
    const float fraction = position - (float) i;
    return ring[(size_t) i] + (ring[(size_t) next] - ring[(size_t) i]) * fraction;
}

void space (EngineOutputStage& s, const EngineParams& p, double sampleRate, float& left, float& right) noexcept
{
    advancePhase (s.spaceLfoPhase, (float) (0.62 * std::numbers::pi / sampleRate));

    const auto size = (int) s.spaceRingL.size();
    // In seconds: drift 20 gives a swing of 3.08 ms, so the left delay moves between 8.92 and
    // 15.08 ms.
    const float depth = (0.3f + 0.7f * p.drift / 100.0f) * 0.007f;
    const float maxDelay = (float) (size - 2);
    const float rate = (float) sampleRate;
    const float delayL = std::clamp ((std::sin (s.spaceLfoPhase) * depth + 0.012f) * rate, 1.0f, maxDelay);
    const float delayR = std::clamp ((std::cos (1.19f * s.spaceLfoPhase) * depth + 0.015f) * rate, 1.0f, maxDelay);

    // Both reads come before both writes, because each write needs the other channel's read of
    // this same period.
    const float readL = readRing (s.spaceRingL, s.spaceWritePos, delayL);
    const float readR = readRing (s.spaceRingR, s.spaceWritePos, delayR);
    s.spaceRingL[(size_t) s.spaceWritePos] = left + 0.25f * readR;
    s.spaceRingR[(size_t) s.spaceWritePos] = right + 0.25f * readL;
    s.spaceWritePos = (s.spaceWritePos + 1) % size;

    left = 0.7f * left + 0.6f * readR;
    right = 0.7f * right + 0.6f * readL;
}
} // namespace

void colourByEra (EngineOutputStage& stage, const EngineParams& p, float carrierNoise, WhiteNoise& noise,
                  double sampleRate, float& left, float& right) noexcept
{
    switch (p.era)
    {
        case era::analogBank:
        case era::retro78:
        case era::robot:
        {
            const float hiss = 0.003f * (p.noise / 100.0f);
            left = saturate (left, p.drive, hiss * carrierNoise);
            // The right channel draws its own noise value, so the hiss differs between the sides.
            right = saturate (right, p.drive, hiss * noise.next());
            break;
        }
        case era::lofiRadio: lofiRadio (stage, p, carrierNoise, left, right); break;
        case era::space:
            // Below this size the upper delay limit could fall under the lower one, which
            // std::clamp does not allow, and an empty ring would make the wrap divide by zero. The
            // signal then passes unchanged.
            if (stage.spaceRingL.size() >= 4)
                space (stage, p, sampleRate, left, right);
            break;
        default: break;
    }
}

} // namespace ostrel

