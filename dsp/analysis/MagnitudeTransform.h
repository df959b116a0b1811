#pragma once

#include <fftw3.h>

namespace ostrel
{

// Magnitudes of a 4096-point real transform, unnormalised (a sine of amplitude A reads A x 2048 in its
// bin, as with juce::dsp::FFT's frequency-only transform), through FFTW's single-precision API. The
// plan is made once, off the audio thread; the transform then runs on the object's own arrays through
// FFTW's new-array execute function, which neither allocates nor locks.
class MagnitudeTransform
{
public:
    static constexpr int size = 4096;
    static constexpr int bins = size / 2 + 1;

    MagnitudeTransform();
    ~MagnitudeTransform();

    // The input of the next transform: size samples, filled by the caller.
    float* input() noexcept { return samples; }
    // Transforms the input (which it overwrites): magnitudes[k] becomes the magnitude of bin k, for
    // k in [0, bins).
    void magnitudes (float* magnitudes) noexcept;

    MagnitudeTransform (const MagnitudeTransform&) = delete;
    MagnitudeTransform& operator= (const MagnitudeTransform&) = delete;

private:
    float* samples = nullptr;          // size floats, aligned as FFTW plans them
    fftwf_complex* spectrum = nullptr; // bins values
    fftwf_plan plan = nullptr;
};

} // namespace ostrel
