// Builds for processors without AVX2 instructions have only the scalar kernels.
#include "potentials/PairLoop.h"

namespace zanth {

const TargetRowKernels* Avx2TargetRows() { return nullptr; }

}  // namespace zanth
