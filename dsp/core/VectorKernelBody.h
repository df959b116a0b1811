// The engine's vector loops, written once and compiled once per instruction set
// (VectorKernelsBaseline.cpp, VectorKernelsAvx2.cpp). Each build defines OSTREL_VECTOR_KERNELS, the
// name of its accessor, and OSTREL_VECTOR_KERNELS_NAME.
//
// Everything here has internal linkage and calls nothing with external linkage (no std:: helpers,
// no inline members): an inline function emitted by the AVX2 build could otherwise be picked by the
// linker for the baseline's callers.
//
// The inner loops run over one lane group of bands with no dependence between lanes, so the compiler
// turns each into vector instructions (square root and division included: this file is built without
// errno for maths). Per band the operations are those of the scalar loop, in the same order; only the
// sum over the bands is taken lane by lane.
#include "dsp/core/VectorKernels.h"

#ifndef OSTREL_VECTOR_KERNELS
#error "define OSTREL_VECTOR_KERNELS before including this file"
#endif

namespace ostrel
{
namespace
{
constexpr int kGroup = BandBank::laneGroup;
constexpr float kGainSmoothing = 0.0625f; // hides the 32-sample control steps

inline float larger (float a, float b) noexcept
{
    return a < b ? b : a; // as std::max (a, b)
}

inline float section (BiquadLanes& f, int b, float x) noexcept
{
    const float y = f.b0[b] * x + f.s1[b];
    f.s1[b] = f.b1[b] * x - f.a1[b] * y + f.s2[b];
    f.s2[b] = f.b2[b] * x - f.a2[b] * y;
    return y;
}

// The voice's envelope in band b, and the smoothing of its control gain.
inline void followVoice (BandBank& k, int b, float voice) noexcept
{
    const float y = section (k.analysis[1], b, section (k.analysis[0], b, voice));
    const float power = y * y;
    const float attack = k.attack[b], release = k.release[b]; // both read: a select, not a masked load
    k.meanSquare[b] += (power - k.meanSquare[b]) * (power > k.meanSquare[b] ? attack : release);
    k.rms[b] += (__builtin_sqrtf (k.meanSquare[b]) - k.rms[b]) * k.rmsCoef[b];
    k.env[b] = 1.41421354f * k.rms[b];
    k.appliedGain[b] += (k.controlGain[b] - k.appliedGain[b]) * kGainSmoothing;
}

// The band's carrier output on one side: its band of the carrier over the band's tracked level.
inline float normalisedBand (BiquadLanes (&synth)[2], float* tracker, int b, float carrier, float floor, float gain,
                             float rise, float fall) noexcept
{
    const float y = section (synth[1], b, section (synth[0], b, carrier));
    const float magnitude = __builtin_fabsf (y);
    tracker[b] += (magnitude - tracker[b]) * (magnitude > tracker[b] ? rise : fall);
    return y / larger (floor, tracker[b]) * gain;
}

inline int lanesOf (int count) noexcept
{
    return count <= 0 ? 0 : (count + kGroup - 1) / kGroup * kGroup;
}

template <bool stereo>
StereoSample synthesiseBands (BandBank& k, int count, float voice, const BandCarrier& carrier,
                              const TrackerCoefficients& trackers) noexcept
{
    // Copies: the compiler need not reload them after every store into the bands.
    const float carrierL = carrier.left, carrierR = carrier.right, floorL = carrier.floorL, floorR = carrier.floorR;
    const float rise = trackers.rise, fall = trackers.fall;
    float sumL[kGroup] = {}, sumR[kGroup] = {};
    const int lanes = lanesOf (count);
    for (int base = 0; base < lanes; base += kGroup)
    {
        for (int j = 0; j < kGroup; ++j)
        {
            const int b = base + j;
            followVoice (k, b, voice);
            const float gain = k.appliedGain[b];
            const float left = normalisedBand (k.synthL, k.trackerL, b, carrierL, floorL, gain, rise, fall);
            const float right =
                stereo ? normalisedBand (k.synthR, k.trackerR, b, carrierR, floorR, gain, rise, fall) : left;
            sumL[j] += left * k.gainL[b];
            sumR[j] += right * k.gainR[b];
        }
    }

    StereoSample sum;
    for (int j = 0; j < kGroup; ++j)
    {
        sum.left += sumL[j];
        sum.right += sumR[j];
    }
    return sum;
}

StereoSample synthesise (BandBank& k, int count, float voice, const BandCarrier& carrier,
                         const TrackerCoefficients& trackers) noexcept
{
    return carrier.stereo ? synthesiseBands<true> (k, count, voice, carrier, trackers)
                          : synthesiseBands<false> (k, count, voice, carrier, trackers);
}

void follow (BandBank& k, int count, float voice) noexcept
{
    const int lanes = lanesOf (count);
    for (int base = 0; base < lanes; base += kGroup)
        for (int j = 0; j < kGroup; ++j)
            followVoice (k, base + j, voice);
}

// d[tau] for `taus` lags side by side: each lag keeps its own eight partial sums (one vector, lane u
// for j modulo 8), added in the same order as one lag alone, so the lags only share the loads of x and
// the wait for each addition.
using EightFloats = float __attribute__ ((vector_size (32)));
constexpr unsigned kTaus = 4;

template <unsigned taus>
void differencesFrom (const float* x, int window, int tau, float* d) noexcept
{
    EightFloats sums[taus] = {};
    int j = 0;
    for (; j + 8 <= window; j += 8)
    {
        EightFloats a, b;
        __builtin_memcpy (&a, x + j, sizeof a);
        for (unsigned t = 0; t < taus; ++t)
        {
            __builtin_memcpy (&b, x + j + tau + (int) t, sizeof b);
            const EightFloats diff = a - b;
            sums[t] += diff * diff;
        }
    }
    for (unsigned t = 0; t < taus; ++t)
    {
        const float* y = x + tau + (int) t;
        float sum = 0.0f;
        for (int i = j; i < window; ++i)
            sum += (x[i] - y[i]) * (x[i] - y[i]);
        for (int u = 0; u < 8; ++u)
            sum += sums[t][u];
        d[tau + (int) t] = sum;
    }
}

void differences (const float* x, int window, int tauMax, float* d) noexcept
{
    int tau = 1;
    for (; tau + (int) kTaus - 1 <= tauMax; tau += (int) kTaus)
        differencesFrom<kTaus> (x, window, tau, d);
    for (; tau <= tauMax; ++tau)
        differencesFrom<1> (x, window, tau, d);
}
} // namespace

const VectorKernels& OSTREL_VECTOR_KERNELS() noexcept
{
    static constexpr VectorKernels kernels{synthesise, follow, differences, OSTREL_VECTOR_KERNELS_NAME};
    return kernels;
}

} // namespace ostrel
