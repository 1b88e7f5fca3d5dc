#!/usr/bin/env bash
# Soak run: one simulation of many impact points on a small copper target through
# zanth-run, with the resident memory and the open file descriptors of the process
# sampled at every impact point. Memory must not grow from the first impact point to
# the last.
#   tools/soak.sh [IMPACTS]        (default 250)
# Environment: SOAK_VALGRIND=1 also runs the simulation under valgrind's memcheck.
# Samples go to build-soak/soak.csv (impact point, VmRSS kB, VmHWM kB, descriptors).
set -euo pipefail
cd "$(dirname "$0")/.."
impacts="${1:-250}"
root=$(pwd)

cmake -S . -B build-soak -G Ninja -DZANTH_BUILD_UI=OFF -DZANTH_BUILD_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-soak --target zanth-run >/dev/null
run="$root/build-soak/src/cli/zanth-run"

work=$(mktemp -d /tmp/zanth-soak-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"

# 100 eV argon on 4 layers of 4 x 4 copper atoms (64), 200 fs per trajectory.
printf '0.1 18 39.948 Ar\r\n' > ar.prj
for layer in 0 1 2 3; do
  for i in 0 1 2 3; do
    for j in 0 1 2 3; do
      awk -v l="$layer" -v i="$i" -v j="$j" 'BEGIN {
        s = (l % 2) * 1.275
        printf "%.3f %.3f %.3f 29 63.546", i * 2.55 + s, j * 2.55 + s, -l * 1.805 }'
      [ "$layer$i$j" = 000 ] && printf ' Cu(100) soak'
      printf '\r\n'
    done
  done
done > cu.trg
printf '%s\r\n' 0 1.0 0 1.0 0 0.34 1.36 2.87 1.2 1.8 0 63.546 '' '' '' 3.5 5.0 \
  '0.007 0.014 0.014' > cu.mdl
printf '%s\r\n' 3 50 1 90.0 0.0 1.0E-16 10 200 5.0 100 > soak.run
awk -v n="$impacts" 'BEGIN { for (k = 0; k < n; ++k) printf "%.2f %.2f\r\n", (k % 26) * 0.1, (k % 13) * 0.2 }' > soak.imp
args=(ar.prj cu.trg cu.mdl soak.run soak.imp ini.znt dyn.znt)

# Resident memory (VmRSS), its peak (VmHWM) and the open descriptors, with the impact
# point the log has reached, every 50 ms while the simulation runs.
csv="$root/build-soak/soak.csv"
echo "impact,vmrss_kb,vmhwm_kb,fds" > "$csv"
"$run" "${args[@]}" > out 2> err &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  impact=$(grep -c '^: Run count: ' out || true)
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
  # The process may end between the test above and these reads: each read may fail.
  fds=$(ls "/proc/$pid/fd" 2>/dev/null | wc -l || true)
  [ -n "$rss" ] && [ "$impact" -ge 1 ] && echo "$impact,$rss,$hwm,$fds" >> "$csv"
  sleep 0.05
done
status=0
wait "$pid" || status=$?

echo "zanth-run: $impacts impact points, exit status $status"
[ -s err ] && { echo "stderr:"; head -20 err; }
echo "log: $(grep -c '^: Run count: ' out) impact points run; $(grep -c 'TERMINATED' out) trajectories ended"
awk -F, 'NR == 2 { first = $0 } NR > 1 { last = $0; n++
    if (min == "" || $2 < min) min = $2; if ($2 > max) max = $2
    if (fmin == "" || $4 < fmin) fmin = $4; if ($4 > fmax) fmax = $4 }
  END {
    print "samples: " n " (impact point, VmRSS kB, VmHWM kB, descriptors)"
    print "  first: " first
    print "  last:  " last
    print "VmRSS over the run: " min " - " max " kB; descriptors: " fmin " - " fmax
  }' "$csv"

if [ "${SOAK_VALGRIND:-0}" = 1 ]; then
  valgrind --tool=memcheck --leak-check=full --error-exitcode=99 --log-file=valgrind.log \
    "$run" "${args[@]}" > /dev/null 2>&1 || status=$?
  echo "valgrind memcheck: exit status $status"
  grep -E 'ERROR SUMMARY|definitely lost|indirectly lost|possibly lost|still reachable|All heap blocks' valgrind.log
fi
exit "$status"
