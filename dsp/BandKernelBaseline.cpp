// The band loop for the x86-64 baseline (SSE2), the build's own target.
#define OSTREL_BAND_KERNELS baselineBandKernels
#define OSTREL_BAND_KERNELS_NAME "baseline"
#include "dsp/BandKernelBody.h"
