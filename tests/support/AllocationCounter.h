// Counts every operator new of the test program that links zanth_allocation_counter,
// so that a test can show that a piece of the engine obtains no memory.
#pragma once

namespace zanth::testing {

// Allocations made by the program so far.
long AllocationCount();

}  // namespace zanth::testing
