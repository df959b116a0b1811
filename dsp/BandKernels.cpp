// The one place that picks the band loop's build for the processor the plug-in runs on.
#include "dsp/BandSynthesis.h"

namespace ostrel
{
#if OSTREL_BAND_KERNEL_AVX2
const BandKernels& avx2Kernels() noexcept;
#endif

const BandKernels* avx2BandKernels() noexcept
{
#if OSTREL_BAND_KERNEL_AVX2
    static const bool supported = __builtin_cpu_supports ("avx2") != 0;
    return supported ? &avx2Kernels() : nullptr;
#else
    return nullptr;
#endif
}

const BandKernels& bandKernels() noexcept
{
    static const BandKernels& chosen = avx2BandKernels() != nullptr ? *avx2BandKernels() : baselineBandKernels();
    return chosen;
}

} // namespace ostrel
