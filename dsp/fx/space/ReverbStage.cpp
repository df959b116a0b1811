// Stage 5, reverb: pre-delay, four all-pass diffusers and eight damped delay lines in a Householder
// feedback network (three of them slowly modulated), sized and decayed by the size, with a gate that
// cuts the tail after the voice stops, an octave-up shimmer fed back from its own output, and a duck
// under the voice.
#include "dsp/fx/space/SpaceFX.h"
#include "dsp/fx/space/StageMath.h"

#include <cmath>
#include <numbers>

namespace ostrel
{
namespace
{
constexpr std::array<double, 8> kLineMs{29.7, 37.1, 41.1, 43.7, 53.1, 59.3, 67.1, 73.3};
constexpr std::array<double, 4> kDiffuserSeconds{0.0047, 0.0036, 0.0127, 0.0093};
// Which of the three modulation phases moves each line (lines 0, 3 and 5), -1 for none.
constexpr std::array<int, 8> kModulation{0, -1, -1, 1, -1, 2, -1, -1};
constexpr float kDiffusion = 0.6f;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
} // namespace

void SpaceFX::clearReverbSound() noexcept
{
    for (auto& line : reverbLines)
        line.clear();
    for (auto& diffuser : diffusers)
        diffuser.clear();
    preDelay.clear();
    lineDamp.fill (0.0f);
    reverbShifter.reset();
    shimmerFeed = 0.0f;
    reverbPeak = 0.0f;
}

void SpaceFX::clearReverb() noexcept
{
    clearReverbSound();
    lineLength.fill (0.0);
    lineGain.fill (0.0f);
    modPhase.fill (0.0);
    reverbHighPass.clear();
    reverbLowPass.clear();
    reverbFade = 0.0f;
    sizeSmooth = -1.0f;
    sizeCountdown = 0;
    gateEnv = gatePeak = 0.0f;
    gateGain = 1.0f;
    gateHold = 0;
    duckEnv = duckPeak = duckDb = 0.0f;
    duckHold = 0;
    duckActive = false;
    reverbSilentCount = 0;
    reverbSilent = true;
}

void SpaceFX::reverb (float* left, float* right, int n) noexcept
{
    if (!reverbRun || n < 1)
        return;

    const auto& p = *params;
    const auto sr = sampleRate;
    const auto gate = space::percent (p.rvbGate);
    const auto shimmer = space::percent (p.rvbShimmer);
    const auto size = space::percent (p.rvbSize);
    if (sizeSmooth < 0.0f)
        sizeSmooth = size;
    const auto t60 = 0.4 + 3.6 * std::pow ((double) size, 1.5);
    const auto pre = (double) space::clampSetting (p.rvbPre, 0.0f, 150.0f) * 0.001 * sr;
    const auto duckDepth = space::clampSetting (p.rvbDuck, 0.0f, 24.0f);
    const auto mix = space::percent (p.rvbMix);

    const auto dampHz = 14000.0 * std::pow (1.0 / 7.0, (double) space::percent (p.rvbDamp));
    lineDampCoef.fill (space::lowPassCoefficient (dampHz, sr));
    const auto hold = (int) ((0.45 - 0.38 * gate) * sr);
    const auto washUsed = washReady ? washCount : 0;

    const auto sizeCoef = (float) std::min (1.0, 32.0 * onePole (0.15, sr));
    const auto fastRise = space::coefficient (0.002, sr);
    const auto gateFall = space::coefficient (0.04, sr), gateClose = space::coefficient (0.03, sr);
    const auto gatePeakDecay = (float) std::exp (-1.0 / (2.0 * sr));
    const auto duckRise = space::coefficient (0.003, sr), duckFall = space::coefficient (0.03, sr);
    const auto duckPeakDecay = (float) std::exp (-1.0 / (3.0 * sr));
    const auto duckDown = space::coefficient (0.02, sr), duckUp = space::coefficient (0.1, sr);
    const auto duckHoldLength = (int) (0.08 * sr);
    const auto modDepth = 0.0006 * sr;
    std::array<int, 4> diffuserDelay{};
    for (size_t k = 0; k < diffusers.size(); ++k)
        diffuserDelay[k] = (int) (kDiffuserSeconds[k] * sr);

    for (int i = 0; i < n; ++i)
    {
        const auto inLeft = space::cleanSample (left[i]), inRight = space::cleanSample (right[i]);
        const auto mid = 0.5f * inLeft + 0.5f * inRight;

        space::stepFade (reverbFade, p.rvbOn, fadeStep);

        if (sizeCountdown <= 0)
        {
            sizeCountdown = 31;
            sizeSmooth += (size - sizeSmooth) * sizeCoef;
            const auto scale = 1.1 * sizeSmooth + 0.5;
            for (size_t k = 0; k < lineLength.size(); ++k)
            {
                lineLength[k] = scale * kLineMs[k] * 0.001 * sr;
                lineGain[k] = (float) std::pow (10.0, -3.0 * lineLength[k] / (t60 * sr));
            }
        }
        else
            --sizeCountdown;

        // Gate: open while the send is near its recent peak, closing after the hold.
        const auto x = reverbFade * mid * sendGain (i);
        space::followRiseFall (gateEnv, std::abs (x), fastRise, gateFall);
        gatePeak = std::max (gatePeak * gatePeakDecay, gateEnv);
        auto gateTarget = 1.0f;
        if (gate > 0.0f)
        {
            if (gateEnv > std::max (0.1f * gatePeak, 1.0e-4f))
                gateHold = hold;
            else if (gateHold > 0)
                --gateHold;
            gateTarget = gateHold > 0 ? 1.0f : 0.0f;
        }
        space::followRiseFall (gateGain, gateTarget, fastRise, gateClose);

        auto u = x;
        if (i < washUsed)
            u += washBuffer[(size_t) i] * reverbFade;
        if (shimmer > 0.0f)
            u += std::tanh (reverbShifter.process (shimmerFeed, 2.0) * 0.55f * shimmer);

        preDelay.push (reverbLowPass.process (reverbHighPass.process (u)));
        auto e = preDelay.interpolate ((double) preDelay.writeIndex - 1.0 - pre);
        for (size_t k = 0; k < diffusers.size(); ++k)
        {
            auto& ring = diffusers[k];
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
            auto& line = reverbLines[k];
            const auto read = line.interpolate ((double) line.writeIndex - length - 1.0);
            lineDamp[k] += (read - lineDamp[k]) * lineDampCoef[k];
            o[k] = lineDamp[k] * lineGain[k];
            sum += o[k];
        }

        // Householder feedback of eight lines, with the diffused input added at alternating signs.
        const auto s = 0.25f * sum;
        for (size_t k = 0; k < o.size(); ++k)
            reverbLines[k].push (o[k] - s + ((k & 1) == 0 ? 0.5f : -0.5f) * e);

        auto outLeft = 0.45f * (o[0] - o[1] + o[2] - o[3] + o[4] - o[5] + o[6] - o[7]);
        auto outRight = 0.45f * (o[0] + o[1] - o[2] - o[3] + o[4] + o[5] - o[6] - o[7]);
        shimmerFeed = 0.5f * outLeft + 0.5f * outRight;
        if (gateGain < 1.0f)
        {
            outLeft *= gateGain;
            outRight *= gateGain;
        }

        // Duck: down by the depth while the voice sings, back up after a short hold.
        if (duckDepth > 0.0f || duckDb < -1.0e-4f)
        {
            space::followRiseFall (duckEnv, std::abs (mid), duckRise, duckFall);
            duckPeak = std::max (duckPeak * duckPeakDecay, duckEnv);
            if (duckEnv > 0.001f && duckEnv > 0.25f * duckPeak)
            {
                duckActive = true;
                duckHold = duckHoldLength;
            }
            else if (duckEnv < 5.0e-4f || duckEnv < 0.1f * duckPeak)
            {
                if (duckHold > 0)
                    --duckHold;
                if (duckHold <= 0)
                    duckActive = false;
            }
            const auto duckTarget = duckActive ? -duckDepth : 0.0f;
            duckDb += (duckTarget - duckDb) * (duckTarget < duckDb ? duckDown : duckUp);
            const auto duckGain = (float) std::exp (duckDb * (std::numbers::ln10 / 20.0));
            outLeft *= duckGain;
            outRight *= duckGain;
        }

        left[i] = space::cleanSample (inLeft + mix * outLeft);
        right[i] = space::cleanSample (inRight + mix * outRight);
        reverbPeak = std::max ({reverbPeak, std::abs (outLeft), std::abs (outRight)});
    }

    repairReverb();
}

void SpaceFX::repairReverb() noexcept
{
    reverbHighPass.repair();
    reverbLowPass.repair();
    for (auto* value : {&gateEnv, &gatePeak, &duckEnv, &duckPeak, &shimmerFeed})
        space::keepFinite (*value, 0.0f);
    space::keepFinite (gateGain, 1.0f);
    space::keepFinite (duckDb, 0.0f);
    bool broken = !std::isfinite (reverbPeak);
    for (const auto damp : lineDamp)
        broken = broken || !std::isfinite (damp);
    if (broken)
        clearReverbSound();
}
} // namespace ostrel
