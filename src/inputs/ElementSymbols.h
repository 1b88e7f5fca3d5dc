// The chemical symbols of the elements 1..118, for input files that name elements.
#pragma once

#include <string_view>

namespace zanth {

// 29 for "Cu" (letters as written: "cu" is no symbol); 0 for no element.
int AtomicNumberOfSymbol(std::string_view symbol);

}  // namespace zanth
