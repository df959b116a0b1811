// The tune stage's grain shifter: pitch-synchronous grains of two periods read at the formant ratio.
#include "dsp/fx/lead/GrainShifter.h"
#include "dsp/core/DspMath.h"
#include "dsp/fx/lead/KeyCorrection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ostrel::lead
{
namespace
{
constexpr int kMaxGrainsPerSample = 8;
constexpr double kUnvoicedHz = 150.0;
} // namespace

void GrainShifter::placeGrains (const LeadChunk& chunk, const TuneSettings& settings, std::int64_t f) noexcept
{
    for (int g = 0; g < kMaxGrainsPerSample && (double) f >= std::floor (synthMark - grainHalf); ++g)
        placeGrain (chunk, settings, f);
}

void GrainShifter::placeGrain (const LeadChunk& chunk, const TuneSettings& settings, std::int64_t f) noexcept
{
    const auto& p = *chunk.params;
    const auto sr = sampleRate;
    const auto analysisTime = synthMark - shifterLatency;
    const auto pitchAt =
        std::min (f, (std::int64_t) pitchLookahead + std::min (f, (std::int64_t) std::floor (analysisTime)));
    auto pitch = (double) grainPitch.at (pitchAt);
    const auto voiced = pitch >= 70.0 && pitch <= 1000.0;
    if (voiced)
        if (const auto measured = periodMeter.measure (grainInL, &grainInR, analysisTime, sr / pitch, f);
            measured > 0.0)
            pitch = sr / measured;

    auto period = sr / kUnvoicedHz;
    auto ratio = 1.0;
    auto centre = analysisTime;
    if (voiced)
    {
        period = sr / pitch;
        const auto note = (float) noteOf (pitch);
        auto correction = 0.0f;
        if (settings.tuneAmount > 0.0f)
        {
            correction = correctionTo (note, chunk.keyRoot, chunk.keyScale);
            if (lastGrainVoiced && settings.retuneSeconds > 0.0005f)
            {
                const auto step = period / settings.shiftRatio / sr;
                correction = grainCorrection +
                             (correction - grainCorrection) * (float) (1.0 - std::exp (-step / settings.retuneSeconds));
            }
        }
        grainCorrection = correction;

        const auto shift =
            p.pitchInKey
                ? std::exp2 (inKeyShift (note, std::clamp (p.pitchSt, -24.0f, 24.0f), chunk.keyRoot, chunk.keyScale) /
                             12.0)
                : settings.shiftRatio;
        ratio = shift * std::exp2 (correction * settings.tuneAmount / 12.0);

        if (lastGrainVoiced)
        {
            // Whole periods on from the last grain, at the period the voice had between the two, keep
            // the grains in phase with each other.
            auto step = periodMeter.measure (grainInL, &grainInR, 0.5 * (analysisTime + analysisMark), period, f);
            if (step <= 0.0)
                step = period;
            const auto periods = std::round ((analysisTime - analysisMark) / step);
            if (periods >= 0.0 && periods < 64.0)
                centre = analysisMark + periods * step;
        }
        else
        {
            // A voiced stretch starts with a grain centred on a pulse of the voice; its output time moves
            // with it, so that the following grains find the next pulses a whole period on.
            centre = periodMeter.pulseNear (grainInL, &grainInR, analysisTime, period, f);
            synthMark += centre - analysisTime;
        }
    }

    const auto formant = std::clamp (settings.formantRatio, 0.7071, 1.4142);
    const auto half = period / formant;
    const auto last = std::floor (half);

    // The grain reads no input that has not arrived yet.
    const auto newest = (double) (f - 1) - last * formant;
    if (centre > newest)
        centre = voiced ? centre - std::ceil ((centre - newest) / period) * period : newest;
    analysisMark = centre;

    const auto origin = (std::int64_t) std::floor (synthMark);
    const auto present = (double) f;
    for (auto k = std::max ((std::int64_t) std::ceil (-half), f - origin); k <= (std::int64_t) last; ++k)
    {
        const auto w = 0.5 * (1.0 + std::cos (std::numbers::pi * (double) k / half));
        if (w <= 0.0)
            continue;
        const auto source = std::min (present, centre + (double) k * formant);
        const auto m = origin + k;
        grainOutL.at (m) += (float) (w * grainInL.interpolate (source));
        grainOutR.at (m) += (float) (w * grainInR.interpolate (source));
        grainWinSum.at (m) += (float) w;
    }

    synthMark += voiced ? std::max (period / ratio, 16.0) : half;
    grainHalf = half;
    lastGrainVoiced = voiced;
}
} // namespace ostrel::lead
