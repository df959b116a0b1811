// Stage 0, tone: resonant low and high cuts, body, presence and air bands, a biased tanh drive with
// DC blocking, and a level match that keeps the stage as loud as its input.
#include "dsp/fx/space/SpaceFX.h"
#include "dsp/fx/space/StageMath.h"

#include <cmath>

namespace ostrel
{
namespace
{
enum ToneSection : size_t
{
    lowCut1,
    lowCut2,
    body,
    presence,
    highCut,
    air
};

bool differs (float a, float b) noexcept
{
    return a < b || b < a;
}
} // namespace

void SpaceFX::clearTone() noexcept
{
    for (auto* sections : {&toneLeft, &toneRight})
        for (auto& section : *sections)
            section.clear();
    toneDc.fill (0.0f);
    toneInLevel = toneOutLevel = 0.0;
    toneMatch = 1.0f;
}

void SpaceFX::updateToneCoefficients (const ToneSettings& wanted) noexcept
{
    const auto& c = toneCache;
    if (!c.dirty && !differs (c.low, wanted.low) && !differs (c.high, wanted.high) &&
        !differs (c.resonance, wanted.resonance) && !differs (c.body, wanted.body) &&
        !differs (c.presence, wanted.presence) && !differs (c.air, wanted.air))
        return;

    toneCache = wanted;
    toneCache.dirty = false;

    const auto sr = sampleRate;
    const auto q = 0.7071 + 1.6 * (double) wanted.resonance / 100.0;
    toneLeft[lowCut1].setHighPass (wanted.low, sr, q);
    toneLeft[lowCut2].setHighPass (wanted.low, sr, 0.7071);
    toneLeft[body].setPeaking (250.0, sr, 0.8, wanted.body);
    toneLeft[presence].setPeaking (3500.0, sr, 0.9, wanted.presence);
    toneLeft[highCut].setLowPass (wanted.high, sr, q);
    toneLeft[air].setHighShelf (10000.0, sr, wanted.air);
    for (size_t k = 0; k < toneLeft.size(); ++k)
        toneRight[k].copyCoefficientsFrom (toneLeft[k]);
}

void SpaceFX::tone (float* left, float* right, int n) noexcept
{
    const auto& p = *params;
    auto& fade = stageFade[0];
    if (!p.toneOn && fade <= 0.0f)
        return;
    if (fade <= 0.0f)
        clearTone();

    ToneSettings wanted;
    wanted.low = space::clampSetting (p.tnLow, 20.0f, 1000.0f);
    wanted.high = space::clampSetting (p.tnHigh, 1000.0f, 20000.0f);
    wanted.resonance = space::clampSetting (p.tnRes, 0.0f, 100.0f);
    wanted.body = space::clampSetting (p.tnBody, -12.0f, 12.0f);
    wanted.presence = space::clampSetting (p.tnPres, -12.0f, 12.0f);
    wanted.air = space::clampSetting (p.tnAir, -12.0f, 12.0f);
    updateToneCoefficients (wanted);

    const bool lowCutOn = wanted.low > 20.5f, highCutOn = wanted.high < 19500.0f;
    const auto drive = space::percent (p.tnDrive);
    const auto driveGain = 1.0f + 8.0f * std::pow (drive, 1.5f);
    const auto bias = 0.3f * drive, biasOut = std::tanh (bias);
    const auto driveScale = 1.0f / ((1.0f - biasOut * biasOut) * driveGain);
    const auto dcCoef = (float) (1.0 - std::exp (-2.0 * std::numbers::pi * 8.0 / sampleRate));
    const auto levelCoef = onePole (0.3, sampleRate);
    const auto matchCoef = (float) onePole (0.6, sampleRate);
    const bool autoMatch = p.tnAuto;

    const auto channel = [&] (float x, std::array<Biquad, 6>& s, float& dc)
    {
        if (lowCutOn)
            x = s[lowCut2].process (s[lowCut1].process (x));
        x = s[presence].process (s[body].process (x));
        if (drive > 0.0f)
        {
            x = (std::tanh (driveGain * x + bias) - biasOut) * driveScale;
            dc += (x - dc) * dcCoef;
            x -= dc;
        }
        if (highCutOn)
            x = s[highCut].process (x);
        return s[air].process (x);
    };

    space::runInsertStage (fade, p.toneOn, fadeStep, left, right, n,
                           [&] (float& l, float& r, int)
                           {
                               const auto inSquare = 0.5 * ((double) l * l + (double) r * r);
                               l = channel (l, toneLeft, toneDc[0]);
                               r = channel (r, toneRight, toneDc[1]);
                               const auto outSquare = 0.5 * ((double) l * l + (double) r * r);
                               toneInLevel += (inSquare - toneInLevel) * levelCoef;
                               toneOutLevel += (outSquare - toneOutLevel) * levelCoef;
                               if (!autoMatch)
                                   toneMatch += (1.0f - toneMatch) * matchCoef;
                               else if (toneInLevel > 1.0e-7 && toneOutLevel > 1.0e-7)
                               {
                                   const auto ratio = (float) std::sqrt (toneInLevel / toneOutLevel);
                                   toneMatch += (std::clamp (ratio, 0.35f, 2.8f) - toneMatch) * matchCoef;
                               }
                               l *= toneMatch;
                               r *= toneMatch;
                           });

    // A state that has run away starts again from rest.
    bool broken = !std::isfinite (toneInLevel) || !std::isfinite (toneOutLevel) || !std::isfinite (toneMatch) ||
                  !std::isfinite (toneDc[0]) || !std::isfinite (toneDc[1]);
    for (auto* sections : {&toneLeft, &toneRight})
        for (const auto& section : *sections)
            broken = broken || !std::isfinite (section.s1) || !std::isfinite (section.s2);
    if (broken)
        clearTone();
}
} // namespace ostrel
