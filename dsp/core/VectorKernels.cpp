// The one place that picks the build of the vector loops for the processor the plug-in runs on.
#include "dsp/core/VectorKernels.h"

namespace ostrel
{
#if OSTREL_VECTOR_KERNELS_AVX2
const VectorKernels& avx2Kernels() noexcept;
#endif

const VectorKernels* avx2VectorKernels() noexcept
{
#if OSTREL_VECTOR_KERNELS_AVX2
    static const bool supported = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2") != 0;
    }();
    return supported ? &avx2Kernels() : nullptr;
#else
    return nullptr;
#endif
}

const VectorKernels& vectorKernels() noexcept
{
    static const VectorKernels& chosen =
        avx2VectorKernels() != nullptr ? *avx2VectorKernels() : baselineVectorKernels();
    return chosen;
}

} // namespace ostrel
