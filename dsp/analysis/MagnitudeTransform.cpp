#include "dsp/analysis/MagnitudeTransform.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <new>

namespace ostrel
{
namespace
{
// FFTW's planner is not thread-safe: every instance in the process plans and destroys plans under it.
std::mutex& plannerLock()
{
    static std::mutex lock;
    return lock;
}
} // namespace

MagnitudeTransform::MagnitudeTransform()
{
    samples = fftwf_alloc_real (size);
    spectrum = fftwf_alloc_complex (bins);
    if (samples == nullptr || spectrum == nullptr)
    {
        fftwf_free (samples);
        fftwf_free (spectrum);
        throw std::bad_alloc();
    }
    std::fill_n (samples, size, 0.0f);

    // Estimated, not measured: the same plan (and so the same rounding) on every run and machine.
    const std::scoped_lock lock (plannerLock());
    plan = fftwf_plan_dft_r2c_1d (size, samples, spectrum, FFTW_ESTIMATE | FFTW_DESTROY_INPUT);
}

MagnitudeTransform::~MagnitudeTransform()
{
    {
        const std::scoped_lock lock (plannerLock());
        if (plan != nullptr)
            fftwf_destroy_plan (plan);
    }
    fftwf_free (samples);
    fftwf_free (spectrum);
}

void MagnitudeTransform::magnitudes (float* magnitudes) noexcept
{
    if (plan == nullptr)
    {
        std::fill_n (magnitudes, bins, 0.0f);
        return;
    }

    fftwf_execute_dft_r2c (plan, samples, spectrum);
    for (int k = 0; k < bins; ++k)
    {
        // In double precision, so that no square overflows for the loudest inputs.
        const double re = spectrum[k][0], im = spectrum[k][1];
        magnitudes[k] = (float) std::sqrt (re * re + im * im);
    }
}

} // namespace ostrel
