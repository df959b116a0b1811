// The engine's vector loops for the x86-64 baseline (SSE2), the build's own target.
#define OSTREL_VECTOR_KERNELS baselineVectorKernels
#define OSTREL_VECTOR_KERNELS_NAME "baseline"
#include "dsp/core/VectorKernelBody.h"
