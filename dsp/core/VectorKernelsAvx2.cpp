// The engine's vector loops for processors with AVX2 (eight floats per instruction). Only this file
// is built for AVX2, and VectorKernels.cpp calls it only where the processor has it.
namespace ostrel
{
struct VectorKernels;
const VectorKernels& avx2Kernels() noexcept;
} // namespace ostrel

#define OSTREL_VECTOR_KERNELS avx2Kernels
#define OSTREL_VECTOR_KERNELS_NAME "avx2"
#include "dsp/core/VectorKernelBody.h"
