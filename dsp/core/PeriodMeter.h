#pragma once

#include "dsp/core/FloatRing.h"

#include <cstdint>
#include <vector>

namespace ostrel
{
// Measures the period of a voice from the voice itself, at a chosen moment: the lag near a first guess
// at which one period of the signal repeats best. The grain shifters cut and pitch each grain at the
// period of the very audio it reads this way, whatever the delay of the pitch track that gave the guess.
class PeriodMeter
{
public:
    // Periods up to longestPeriod samples can be measured. Not on the audio thread.
    void prepare (double longestPeriod);

    // The period in samples of the signal around `centre` (the sum of both rings when `second` is given),
    // searched within guess / 1.1 .. guess * 1.1; 0 when no lag there repeats the signal clearly or the
    // best one lies on the range's edge. Reads no cell after `newest`: a centre too close to it is moved
    // back as far as needed.
    double measure (const FloatRing& first, const FloatRing* second, double centre, double guess,
                    std::int64_t newest) noexcept;

    // The moment within half a period of `centre` where the signal's energy peaks (over a sixteenth of
    // a period): a glottal pulse, where a voiced grain is best centred.
    double pulseNear (const FloatRing& first, const FloatRing* second, double centre, double period,
                      std::int64_t newest) noexcept;

    // The latest centre at which a period near guess is measured without being moved back.
    static double latestCentre (double guess, std::int64_t newest) noexcept;

private:
    std::vector<float> scratch;
    std::vector<double> squares;
};
} // namespace ostrel
