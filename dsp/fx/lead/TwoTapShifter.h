#pragma once

#include "dsp/core/DspMath.h"
#include "dsp/core/FloatRing.h"
#include "dsp/fx/lead/LeadChunk.h"
#include "dsp/fx/lead/LeadSignal.h"
#include "dsp/fx/lead/TuneSettings.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace ostrel::lead
{
// The tune stage's two-tap shifter: two delay taps sliding at the pitch ratio, each faded in and out
// over a window of whole voice periods, with restarts placed whole periods from the other tap.
class TwoTapShifter
{
public:
    void prepare (double newSampleRate, int latency)
    {
        sampleRate = newSampleRate;
        shifterLatency = latency;
        initialTapWindow = std::max (256, (int) (0.045 * newSampleRate));
        inKeyCoeff = (float) onePole (0.01, newSampleRate);
        tapRingL.resize ((int) (0.5 * newSampleRate));
        tapRingR.resize ((int) (0.5 * newSampleRate));
    }
    // The period pitch keeps its value.
    void reset() noexcept
    {
        clearInput();
        tapCorrection = smoothedShift = 0.0f;
        tapDelay = {1.0, 1.0};
        tapWindow = {(double) initialTapWindow, (double) initialTapWindow};
        tapPhase = {0.0, initialTapWindow / 2.0};
    }
    void clearInput() noexcept
    {
        tapRingL.clear();
        tapRingR.clear();
    }
    // Every chunk: the key and settings may differ, so no in-key target is known yet.
    void forgetPitchTargets() noexcept { tapTargetsPitch = noPitchKey; }
    void restartCorrection() noexcept { tapCorrection = 0.0f; }
    // The windows follow a held pitch above 50 Hz.
    void follow (float heldPitch) noexcept
    {
        if (heldPitch > 50.0f)
            tapPeriodPitch = heldPitch;
    }

    void write (float left, float right) noexcept
    {
        tapRingL.at (tapRingL.writeIndex) = left;
        tapRingR.at (tapRingR.writeIndex) = right;
    }
    void advance() noexcept
    {
        tapRingL.writeIndex = (tapRingL.writeIndex + 1) & tapRingL.mask();
        tapRingR.writeIndex = (tapRingR.writeIndex + 1) & tapRingR.mask();
    }
    // The shifted sample for the voice's pitch, blended toward its fixed-latency form by latencyMix.
    void process (const LeadChunk& chunk, const TuneSettings& settings, float pitch, float latencyMix, float& outL,
                  float& outR) noexcept
    {
        sampleAt (ratioFor (chunk, settings, pitch), latencyMix, outL, outR);
    }
    void repair() noexcept
    {
        repairIfNonFinite (tapCorrection, 0.0f);
        repairIfNonFinite (smoothedShift, 0.0f);
        for (size_t tap = 0; tap < 2; ++tap)
        {
            repairIfNonFinite (tapDelay[tap], 1.0);
            repairIfNonFinite (tapWindow[tap], (double) initialTapWindow);
            repairIfNonFinite (tapPhase[tap], 0.0);
        }
    }

    int ringLength() const noexcept { return tapRingL.size(); }
    const std::array<double, 2>& windows() const noexcept { return tapWindow; }
    const std::array<double, 2>& phases() const noexcept { return tapPhase; }
    float periodPitch() const noexcept { return tapPeriodPitch; } // Hz, of the windows

private:
    double ratioFor (const LeadChunk& chunk, const TuneSettings& settings, float pitch) noexcept;
    void sampleAt (double ratio, float latencyMix, float& outL, float& outR) noexcept;
    void startTapWindow (size_t tap, double ratio) noexcept;

    double sampleRate = 48000.0;
    int shifterLatency = 0;
    FloatRing tapRingL, tapRingR;
    std::array<double, 2> tapDelay{1.0, 1.0};
    std::array<double, 2> tapWindow{1024.0, 2048.0};
    std::array<double, 2> tapPhase{0.0, 0.0};
    float tapPeriodPitch = 150.0f;
    float tapCorrection = 0.0f;
    float smoothedShift = 0.0f;
    int initialTapWindow = 2160;
    float inKeyCoeff = 1.0f; // 10 ms follower of the in-key shift
    // The in-key shift and correction for the pitch (as bits) they were found for.
    static constexpr std::uint32_t noPitchKey = 0xFFFFFFFFu; // a NaN, never a safe pitch
    std::uint32_t tapTargetsPitch = noPitchKey;
    float tapInKeyTarget = 0.0f, tapCorrectionTarget = 0.0f;
};
} // namespace ostrel::lead
