/*
 * Shapes the signal with cuts, bands and drive, then corrects its level by comparing smoothed
 * energy before and after. Each chunk first settles the settings and remakes the filters only if
 * one changed, then runs the samples through the shared insert fade, and finally checks the state
 * for non-finite values. Filter memory, DC estimate and level followers carry over between chunks
 * and are cleared when the stage comes back from a full fade-out.
 */
#include "dsp/fx/space/ToneStage.h"

#include "dsp/fx/space/StageMath.h"

#include <cmath>

namespace ostrel::space
{
namespace
{
// Indexes both section arrays, so the order here has to match theirs.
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

// Leaves the fade and made alone, so clearing by itself does not cause the sections to be remade.
void ToneStage::clear() noexcept
{
    for (auto* sections : {&sectionsLeft, &sectionsRight})
        for (auto& section : *sections)
            section.clear();
    dcBlock.fill (0.0f);
    inLevel = outLevel = 0.0;
    match = 1.0f;
}

void ToneStage::updateCoefficients (const Settings& wanted) noexcept
{
    const auto& c = made;
    if (!c.dirty && !differs (c.low, wanted.low) && !differs (c.high, wanted.high) &&
        !differs (c.resonance, wanted.resonance) && !differs (c.body, wanted.body) &&
        !differs (c.presence, wanted.presence) && !differs (c.air, wanted.air))
        return;

    made = wanted;
    // wanted arrives with dirty still true from its default; left so, the sections would be remade
    // every chunk.
    made.dirty = false;

    const auto sr = sampleRate;
    // Q runs from 0.7071 at resonance 0 to 2.3071 at 100. The second low cut stays at 0.7071, so
    // only the first one peaks.
    const auto q = 0.7071 + 1.6 * (double) wanted.resonance / 100.0;
    sectionsLeft[lowCut1].setHighPass (wanted.low, sr, q);
    sectionsLeft[lowCut2].setHighPass (wanted.low, sr, 0.7071);
    sectionsLeft[body].setPeaking (250.0, sr, 0.8, wanted.body);
    sectionsLeft[presence].setPeaking (3500.0, sr, 0.9, wanted.presence);
    sectionsLeft[highCut].setLowPass (wanted.high, sr, q);
    sectionsLeft[air].setHighShelf (10000.0, sr, wanted.air);
    for (size_t k = 0; k < sectionsLeft.size(); ++k)
        sectionsRight[k].copyCoefficientsFrom (sectionsLeft[k]);
}

void ToneStage::process (const SpaceChunk& chunk, float* left, float* right, int n) noexcept
{
    const auto& p = *chunk.params;
    if (!p.toneOn && fade <= 0.0f)
        return;
    // Switched on from silence: the state is left over from whenever the stage last ran and must
    // not sound in the new signal.
    if (fade <= 0.0f)
        clear();

    Settings wanted;
    wanted.low = clampSetting (p.tnLow, 20.0f, 1000.0f);
    wanted.high = clampSetting (p.tnHigh, 1000.0f, 20000.0f);
    wanted.resonance = clampSetting (p.tnRes, 0.0f, 100.0f);
    wanted.body = clampSetting (p.tnBody, -12.0f, 12.0f);
    wanted.presence = clampSetting (p.tnPres, -12.0f, 12.0f);
    wanted.air = clampSetting (p.tnAir, -12.0f, 12.0f);
    updateCoefficients (wanted);

    // At the ends of their ranges the cuts are bypassed altogether rather than run at an extreme
    // corner.
    const bool lowCutOn = wanted.low > 20.5f, highCutOn = wanted.high < 19500.0f;
    const auto drive = percent (p.tnDrive);
    const auto driveGain = 1.0f + 8.0f * std::pow (drive, 1.5f);
    const auto bias = 0.3f * drive, biasOut = std::tanh (bias);
    // The inverse of the curve's slope at zero, so quiet signals pass the drive at unity gain and
    // only louder ones are squashed.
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
        // Skipped at zero drive, where tanh would still bend loud samples. The bias makes the
        // curve lopsided, which creates DC; the 8 Hz follower takes it out.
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

    runInsertStage (fade, p.toneOn, chunk.fadeStep, left, right, n,
                    [&] (float& l, float& r, int)
                    {
                        // Has to be measured before the channels overwrite l and r.
                        const auto inSquare = 0.5 * ((double) l * l + (double) r * r);
                        l = channel (l, sectionsLeft, dcBlock[0]);
                        r = channel (r, sectionsRight, dcBlock[1]);
                        const auto outSquare = 0.5 * ((double) l * l + (double) r * r);
                        inLevel += (inSquare - inLevel) * levelCoef;
                        outLevel += (outSquare - outLevel) * levelCoef;
                        if (!autoMatch)
                            match += (1.0f - match) * matchCoef;
                        else if (inLevel > 1.0e-7 && outLevel > 1.0e-7)
                        {
                            // In silence the match holds its last value. Input energy 0.01 against
                            // output 0.04 asks for 0.5; the clamp keeps the correction within
                            // about 9 dB either way, and one gain for both sides keeps the stereo
                            // balance.
                            const auto ratio = (float) std::sqrt (inLevel / outLevel);
                            match += (std::clamp (ratio, 0.35f, 2.8f) - match) * matchCoef;
                        }
                        l *= match;
                        r *= match;
                    });

    // A state that has run away starts again from rest.
    bool broken = !std::isfinite (inLevel) || !std::isfinite (outLevel) || !std::isfinite (match) ||
                  !std::isfinite (dcBlock[0]) || !std::isfinite (dcBlock[1]);
    // A non-finite value in a filter's memory would feed back into every later sample, so the
    // sections are checked as well as the followers.
    for (auto* sections : {&sectionsLeft, &sectionsRight})
        for (const auto& section : *sections)
            broken = broken || !std::isfinite (section.s1) || !std::isfinite (section.s2);
    if (broken)
        clear();
}
} // namespace ostrel::space
