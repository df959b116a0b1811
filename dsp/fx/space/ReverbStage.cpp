/*
 * Turns the mid of the input, plus the delay's wash and its own pitched-up output, into a stereo
 * tail added on top of the dry signal. Each sample passes the filters, pre-delay and diffusers,
 * then enters eight lines that feed back into each other. The on/off fade scales what goes in, not
 * what comes out, so a reverb switched off still rings out. beginChunk() decides whether process()
 * does anything, and trackTail() follows afterwards.
 */
#include "dsp/fx/space/ReverbStage.h"

#include "dsp/fx/space/StageMath.h"

#include <cmath>
#include <numbers>

namespace ostrel::space
{
namespace
{
// The longest each line grows to: 1.6 times its length in kLineMs, at the largest size.
constexpr std::array<double, 8> kLineSeconds{0.04752, 0.05936, 0.06576, 0.06992, 0.08496, 0.09488, 0.10736, 0.11728};
constexpr std::array<double, 8> kLineMs{29.7, 37.1, 41.1, 43.7, 53.1, 59.3, 67.1, 73.3};
constexpr std::array<double, 4> kDiffuserSeconds{0.0047, 0.0036, 0.0127, 0.0093};
// Which of the three modulation phases moves each line (lines 0, 3 and 5), -1 for none.
constexpr std::array<int, 8> kModulation{0, -1, -1, 1, -1, 2, -1, -1};
constexpr float kDiffusion = 0.6f;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
} // namespace

void ReverbStage::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    for (size_t k = 0; k < lines.size(); ++k)
        lines[k].resize ((int) (kLineSeconds[k] * newSampleRate) + 64);
    for (size_t k = 0; k < diffusers.size(); ++k)
        diffusers[k].resize ((int) (kDiffuserSeconds[k] * newSampleRate) + 8);
    preDelay.resize ((int) (0.15 * newSampleRate) + 8);
    highPass.setHighPass (std::min (0.45 * newSampleRate, 200.0), newSampleRate, 0.7071);
    lowPass.setLowPass (std::min (0.45 * newSampleRate, 11000.0), newSampleRate, 0.7071);
    shifter.prepare (newSampleRate);
    gate.prepare (newSampleRate);
    duck.prepare (newSampleRate);
    reset();
}

// Shared by reset() and repair(): empties what is ringing but keeps the fade, size, gate and duck,
// so a repair does not disturb the settings in motion.
void ReverbStage::clearSound() noexcept
{
    for (auto& line : lines)
        line.clear();
    for (auto& diffuser : diffusers)
        diffuser.clear();
    preDelay.clear();
    lineDamp.fill (0.0f);
    shifter.reset();
    shimmerFeed = 0.0f;
    tail.peak = 0.0f;
}

void ReverbStage::reset() noexcept
{
    clearSound();
    lineLength.fill (0.0);
    lineGain.fill (0.0f);
    modPhase.fill (0.0);
    highPass.clear();
    lowPass.clear();
    fade = 0.0f;
    // A negative size means unset: the next process() takes the size asked for at once instead of
    // gliding to it. The zero countdown makes its first sample work out the line lengths, which
    // are zero until then.
    sizeSmooth = -1.0f;
    sizeCountdown = 0;
    gate.reset();
    duck.reset();
    tail.reset();
}

void ReverbStage::process (const SpaceChunk& chunk, std::span<const float> wash, float* left, float* right,
                           int n) noexcept
{
    if (!tail.run || n < 1)
        return;

    const auto& p = *chunk.params;
    const auto sr = sampleRate;
    const auto shimmer = percent (p.rvbShimmer);
    const auto size = percent (p.rvbSize);
    if (sizeSmooth < 0.0f)
        sizeSmooth = size;
    // Decay time in seconds: 0.4 at size 0, 0.85 at size 0.25 and 4 at full size.
    const auto t60 = 0.4 + 3.6 * std::pow ((double) size, 1.5);
    const auto pre = (double) clampSetting (p.rvbPre, 0.0f, 150.0f) * 0.001 * sr;
    const auto duckDepth = clampSetting (p.rvbDuck, 0.0f, 24.0f);
    const auto mix = percent (p.rvbMix);

    // Damping moves the cutoff in equal ratios, from 14 kHz at 0 down to 2 kHz at 1.
    const auto dampHz = 14000.0 * std::pow (1.0 / 7.0, (double) percent (p.rvbDamp));
    lineDampCoef.fill (lowPassCoefficient (dampHz, sr));
    gate.beginChunk (percent (p.rvbGate));
    const auto washUsed = (int) wash.size();

    // The size moves once every 32 samples, so the per-sample coefficient is multiplied by 32; the
    // limit of 1 keeps a step from overshooting.
    const auto sizeCoef = (float) std::min (1.0, 32.0 * onePole (0.15, sr));
    const auto modDepth = 0.0006 * sr;
    std::array<int, 4> diffuserDelay{};
    for (size_t k = 0; k < diffusers.size(); ++k)
        diffuserDelay[k] = (int) (kDiffuserSeconds[k] * sr);

    for (int i = 0; i < n; ++i)
    {
        const auto inLeft = cleanSample (left[i]), inRight = cleanSample (right[i]);
        const auto mid = 0.5f * inLeft + 0.5f * inRight;

        stepFade (fade, p.rvbOn, chunk.fadeStep);

        if (sizeCountdown <= 0)
        {
            sizeCountdown = 31;
            sizeSmooth += (size - sizeSmooth) * sizeCoef;
            const auto scale = 1.1 * sizeSmooth + 0.5;
            for (size_t k = 0; k < lineLength.size(); ++k)
            {
                // The scale runs from 0.5 to 1.6, the factor the rings were sized for.
                lineLength[k] = scale * kLineMs[k] * 0.001 * sr;
                // Longer lines lose more per pass, so they all fall by 60 dB in t60. At full size
                // the first line is 47.52 ms long and t60 is 4 s, which gives a gain of about
                // 0.92.
                lineGain[k] = (float) std::pow (10.0, -3.0 * lineLength[k] / (t60 * sr));
            }
        }
        else
            --sizeCountdown;

        const auto x = fade * mid * chunk.sendGain (i);
        // The gate hears the voice's send alone, before wash and shimmer join, so neither can hold
        // it open.
        const auto gateGain = gate.follow (x);

        auto u = x;
        if (i < washUsed)
            u += wash[(size_t) i] * fade;
        // The shimmer is a feedback loop around the whole reverb; tanh keeps what it adds below 1
        // however loud the tail gets.
        if (shimmer > 0.0f)
            u += std::tanh (shifter.process (shimmerFeed, 2.0) * 0.55f * shimmer);

        preDelay.push (lowPass.process (highPass.process (u)));
        auto e = preDelay.interpolate ((double) preDelay.writeIndex - 1.0 - pre);
        for (size_t k = 0; k < diffusers.size(); ++k)
        {
            auto& ring = diffusers[k];
            // Read before the push, so this is the value from exactly diffuserDelay samples ago.
            // The all-pass form smears the sound in time while leaving the level of each frequency
            // as it was.
            const auto d = ring.at (ring.writeIndex - diffuserDelay[k]);
            const auto v = e + kDiffusion * d;
            ring.push (v);
            e = d - kDiffusion * v;
        }

        std::array<float, 8> o{};
        float sum = 0.0f;
        for (size_t k = 0; k < o.size(); ++k)
        {
            auto length = lineLength[k];
            if (kModulation[k] >= 0)
            {
                auto& phase = modPhase[(size_t) kModulation[k]];
                phase += kTwoPi * (0.31 + 0.11 * (double) k) / sr;
                if (phase > kTwoPi)
                    phase -= kTwoPi;
                length += (double) std::sin ((float) phase) * modDepth;
            }
            auto& line = lines[k];
            const auto read = line.interpolate ((double) line.writeIndex - length - 1.0);
            lineDamp[k] += (read - lineDamp[k]) * lineDampCoef[k];
            o[k] = lineDamp[k] * lineGain[k];
            sum += o[k];
        }

        // Householder feedback of eight lines, with the diffused input added at alternating signs.
        const auto s = 0.25f * sum;
        // Taking 2/8 of the sum off each output preserves the total energy, so the decay comes
        // from lineGain and the damping alone. Changing the number of lines means changing that
        // 0.25 too.
        for (size_t k = 0; k < o.size(); ++k)
            lines[k].push (o[k] - s + ((k & 1) == 0 ? 0.5f : -0.5f) * e);

        auto outLeft = 0.45f * (o[0] - o[1] + o[2] - o[3] + o[4] - o[5] + o[6] - o[7]);
        auto outRight = 0.45f * (o[0] + o[1] - o[2] - o[3] + o[4] + o[5] - o[6] - o[7]);
        // Taken before the gate and the duck, so neither affects what the shimmer feeds back.
        shimmerFeed = 0.5f * outLeft + 0.5f * outRight;
        if (gateGain < 1.0f)
        {
            outLeft *= gateGain;
            outRight *= gateGain;
        }

        duck.process (mid, duckDepth, outLeft, outRight);

        left[i] = cleanSample (inLeft + mix * outLeft);
        right[i] = cleanSample (inRight + mix * outRight);
        tail.hear (outLeft, outRight);
    }

    repair();
}

void ReverbStage::repair() noexcept
{
    highPass.repair();
    lowPass.repair();
    gate.repair();
    duck.repair();
    keepFinite (shimmerFeed, 0.0f);
    // A non-finite value would circulate through the lines for good, so one bad damping state
    // empties the whole network.
    bool broken = !std::isfinite (tail.peak);
    for (const auto damp : lineDamp)
        broken = broken || !std::isfinite (damp);
    if (broken)
        clearSound();
}

void ReverbStage::trackTail (const FxParams& p, int n) noexcept
{
    // A stage that is off but still fading counts as on, since it is still taking in sound.
    tail.follow (p.rvbOn || fade > 0.0f, n, (std::int64_t) (0.4 * sampleRate));
}
} // namespace ostrel::space
