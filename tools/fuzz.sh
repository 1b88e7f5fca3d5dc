#!/usr/bin/env bash
# Builds the readers' fuzz targets with clang, libFuzzer, ASan and UBSan into
# build-fuzz/ and runs each for a given time from its seed corpus.
#   tools/fuzz.sh [SECONDS [TARGET...]]     (default 60 seconds, every target)
# Environment: ZANTH_JOBS compilations at once (default: every core), FUZZ_JOBS targets
# at a time (default 4), FUZZ_TIMEOUT seconds allowed per
# input before it counts as a hang (default 10), FUZZ_RSS_MB memory limit (default 2048).
# Findings (crash-*, leak-*, timeout-*, oom-*) land in build-fuzz/findings/TARGET/; the
# log of each run in build-fuzz/logs/TARGET.log. Exit status 1 when anything was found.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
jobs="${FUZZ_JOBS:-4}"
# Compilations at once: ZANTH_JOBS as for tools/test.sh (default: every core).
build_jobs="${ZANTH_JOBS:-$(nproc)}"
[[ $build_jobs =~ ^[1-9][0-9]*$ ]] || { echo "fuzz.sh: ZANTH_JOBS must be a whole number of at least 1" >&2; exit 2; }
per_input="${FUZZ_TIMEOUT:-10}"
rss_mb="${FUZZ_RSS_MB:-2048}"

if ! command -v clang++ >/dev/null || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a \
    >/dev/null 2>&1; then
  echo "fuzz.sh needs clang and libFuzzer: run tools/setup.sh first (it installs clang and libclang-rt-14-dev)" >&2
  exit 2
fi
cmake -S . -B build-fuzz -G Ninja -DZANTH_FUZZ=ON -DZANTH_BUILD_UI=OFF -DZANTH_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ >/dev/null
mapfile -t all < <(cd fuzz/corpus && ls)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
cmake --build build-fuzz -j "$build_jobs" --target "${targets[@]/%/_fuzz}" >/dev/null

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_one() {
  local t="$1"
  local work="build-fuzz/corpus/$t" findings="build-fuzz/findings/$t" log="build-fuzz/logs/$t.log"
  rm -rf "$findings"
  mkdir -p "$work" "$findings" build-fuzz/logs
  # The seed corpus stays read-only; new inputs grow in the working corpus.
  "build-fuzz/fuzz/${t}_fuzz" "$work" "fuzz/corpus/$t" \
    -max_total_time="$seconds" -timeout="$per_input" -rss_limit_mb="$rss_mb" \
    -dict=fuzz/readers.dict -max_len=4096 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1 || true
}

running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
done
wait

status=0
printf '%-18s %12s %8s %8s  %s\n' target executions seconds exec/s findings
for t in "${targets[@]}"; do
  log="build-fuzz/logs/$t.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  elapsed=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  found=$(cd "build-fuzz/findings/$t" && ls)
  if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|property broken' "$log"; then
    found="${found:-see $log}"
  fi
  printf '%-18s %12s %8s %8s  %s\n' "$t" "${runs:-?}" "${elapsed:-?}" "${rate:-?}" "${found:-none}"
  if [ -n "$found" ] || [ -z "$runs" ]; then status=1; fi
done
exit "$status"
