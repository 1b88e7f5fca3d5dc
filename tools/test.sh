#!/usr/bin/env bash
# Builds everything and runs all tests; then builds the engine a second time with
# AddressSanitizer and UndefinedBehaviorSanitizer and runs again the tests of the engine
# and those that run the real programs (labels engine, end-to-end and threads; the
# windows, the campaign scripts and the install are left out there); and a third time
# with clang's ThreadSanitizer for the tests of the threaded time step (label threads).
set -euo pipefail
cd "$(dirname "$0")/.."
# ZANTH_JOBS sets how many compilations and tests run at once (default: every core).
jobs=${ZANTH_JOBS:-$(nproc)}
[[ $jobs =~ ^[1-9][0-9]*$ ]] || { echo "test.sh: ZANTH_JOBS must be a whole number of at least 1" >&2; exit 2; }
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs

bash tools/setup.sh build
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j "$jobs"

bash tools/setup.sh build-sanitize -DZANTH_SANITIZE=ON -DZANTH_BUILD_UI=OFF -DZANTH_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -L '^(engine|end-to-end|threads)$'

# Only the threaded tests: the allocation counter of the others replaces operator new,
# which ThreadSanitizer's runtime defines too.
CXX=clang++ cmake -S . -B build-tsan -G Ninja -DZANTH_TSAN=ON -DZANTH_BUILD_UI=OFF -DZANTH_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-tsan --target threaded_step_test
TSAN_OPTIONS=halt_on_error=1:abort_on_error=1 ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L threads
