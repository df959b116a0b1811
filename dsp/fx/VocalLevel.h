#pragma once

#include "dsp/core/Biquad.h"
#include "dsp/fx/LevelParams.h"

#include <array>

namespace ostrel
{
// The vocal leveller that runs first in each effect chain: a slow rider toward a learned reference
// level, a two-stage compressor, a presence lift that grows with the levelling, a de-esser keyed from
// the high band, and a slow make-up that keeps the long-term output level equal to the input's.
class VocalLevel
{
public:
    void prepare (double sampleRate);
    // Clears every running value, the learned reference level included.
    void reset() noexcept;

    // Levels both channels in place. gainOut, when given, receives the gain of rider and compressor
    // for each of the n samples (1 where the leveller does nothing).
    void process (float* left, float* right, int n, const LevelParams& p, float* gainOut) noexcept;

    float ramp() const noexcept { return rampLevel; }
    bool hasReference() const noexcept { return reference > unsetBelow; }
    double referenceDb() const noexcept { return reference; }
    double rideDb() const noexcept { return ride; }
    double deEssDb() const noexcept { return deEssReduction; }
    double makeupGain() const noexcept { return makeup; }

private:
    static constexpr double unset = -200.0, unsetBelow = -150.0;

    struct Coefficients
    {
        double slowSquare, fastSquare, restSquare, referenceEarly, referenceSettled;
        double rideFall, rideRise, rideReturn, compressorLevel;
        double stage1Rise, stage1Fall, stage2Rise, stage2Fall, fingerprint;
        double followRise, followFall, reductionRise, reductionFall;
        double makeupTrackEarly, makeupTrackSettled, makeupGainEarly, makeupGainSettled;
        float rampStep;
        int referenceEarlyUpdates, makeupEarlyUpdates;
    };

    void clearRunning() noexcept; // everything but the reference level and its update count
    void repair() noexcept;
    double compressorGain (double mid, bool referenceWasSet, double compress, bool resting) noexcept;
    void liftPresence (double& left, double& right, double levelDb, double lift) noexcept;
    double deEssGain (double left, double right, double amount) noexcept;
    void updateMakeup (double mid, double outputMid) noexcept;

    double sampleRate = 48000.0;
    Coefficients k{};
    std::array<Biquad, 3> deEssBand{};

    float rampLevel = 0.0f;
    double slowSquare = 0.0, fastSquare = 0.0;
    double restSquare = 0.0; // 10 ms mean square: tells a pause within a few ms
    double reference = unset;
    int referenceUpdates = 0;
    double ride = 0.0;
    double compressorSquare = 0.0, stage1 = 0.0, stage2 = 0.0;
    double fingerprint = 0.0, fingerprintUsed = 0.0;
    int fingerprintCountdown = 0;
    Biquad fingerprintLeft, fingerprintRight;
    double followBand = 0.0, followSignal = 0.0, deEssReduction = 0.0;
    double makeupIn = 0.0, makeupOut = 0.0, makeup = 1.0;
    int makeupUpdates = 0;
};
} // namespace ostrel
