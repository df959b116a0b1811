/*
 * Runs the vocoder's bands for one sample, one band after another. Each band first follows the
 * voice, then moves its applied gain towards the control gain, and finally filters the carrier,
 * levels it and adds it to the panned sum. The envelope left in the band is the input for the next
 * control tick.
 */
#include "dsp/BandSynthesis.h"

#include <algorithm>
#include <cmath>

namespace ostrel
{
namespace
{
constexpr float kGainSmoothing = 0.0625f; // hides the 32-sample control steps

// The band's carrier output on one side: its band of the carrier over the band's tracked level.
float normalisedBand (Biquad (&synth)[2], float& tracker, float carrier, float floor, float gain,
                      const TrackerCoefficients& k) noexcept
{
    const float y = synth[1].process (synth[0].process (carrier));
    const float magnitude = std::abs (y);
    // The tracker takes in this sample before the division, so a sudden onset already counts
    // towards its own level.
    tracker += (magnitude - tracker) * (magnitude > tracker ? k.rise : k.fall);
    return y / std::max (floor, tracker) * gain;
}

void followVoice (EngineBand& band, float voice) noexcept
{
    const float y = band.analysis[1].process (band.analysis[0].process (voice));
    const float power = y * y;
    band.meanSquare += (power - band.meanSquare) * (power > band.meanSquare ? band.attack : band.release);
    band.rms += (std::sqrt (band.meanSquare) - band.rms) * band.rmsCoef;
    // The root of two turns an RMS value into a sine's peak: a sine of amplitude 1 settles near
    // 0.707 and gives about 1.
    band.env = 1.41421354f * band.rms;
}
} // namespace

StereoSample synthesiseBands (std::span<EngineBand> bands, float voice, const BandCarrier& carrier,
                              const TrackerCoefficients& trackers) noexcept
{
    StereoSample sum;
    for (auto& band : bands)
    {
        followVoice (band, voice);
        band.appliedGain += (band.controlGain - band.appliedGain) * kGainSmoothing;

        const float left =
            normalisedBand (band.synthL, band.trackerL, carrier.left, carrier.floorL, band.appliedGain, trackers);
        // With a mono carrier the left result is reused, and the right filters and tracker stand
        // still.
        const float right = carrier.stereo ? normalisedBand (band.synthR, band.trackerR, carrier.right, carrier.floorR,
                                                             band.appliedGain, trackers)
                                           : left;
        sum.left += left * band.gainL;
        sum.right += right * band.gainR;
    }
    return sum;
}

} // namespace ostrel
