// Builds for processors without AVX2 or AVX-512 instructions have only the scalar kernels.
#include "potentials/PairLoop.h"

namespace zanth {

const TargetRowKernels* Avx2TargetRows() { return nullptr; }
const TargetRowKernels* Avx512TargetRows() { return nullptr; }

}  // namespace zanth
