// The band loop for processors with AVX2 (eight bands per instruction). Only this file is built for
// AVX2, and BandKernels.cpp calls it only where the processor has it.
namespace ostrel
{
struct BandKernels;
const BandKernels& avx2Kernels() noexcept;
} // namespace ostrel

#define OSTREL_BAND_KERNELS avx2Kernels
#define OSTREL_BAND_KERNELS_NAME "avx2"
#include "dsp/BandKernelBody.h"
