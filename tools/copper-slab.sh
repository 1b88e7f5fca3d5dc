#!/usr/bin/env bash
# Writes a copper (100) slab as a target file to stdout:
#     tools/copper-slab.sh CELLS_X CELLS_Y LAYERS [LATTICE_A]
#     tools/copper-slab.sh --help | --version
# 2 · CELLS_X · CELLS_Y · LAYERS atoms in LAYERS layers a/2 apart going down from z = 0,
# centred on the surface atom at the origin, which comes first: the reference atom of
# the impact points. The lattice constant defaults to 3.7524 Å, the bulk equilibrium of
# the copper Morse potential of examples/cu100-ar1kev cut off at 5 Å.
# `tools/copper-slab.sh 8 8 12` writes that example's cu100.trg.
set -euo pipefail
usage="usage: $0 CELLS_X CELLS_Y LAYERS [LATTICE_A] | --help | --version"
case "${1:-}" in
  -h | --help)
    echo "$usage"
    echo "Writes a Cu(100) slab of 2 x CELLS_X x CELLS_Y x LAYERS atoms to stdout as a target file."
    exit 0
    ;;
  --version)
    source "$(dirname -- "$0")/campaign-common.sh"
    print_version copper-slab.sh
    exit
    ;;
esac
if [ $# -lt 3 ] || [ $# -gt 4 ]; then
  echo "$usage" >&2
  exit 2
fi
refuse() {
  echo "copper-slab.sh: $1" >&2
  echo "$usage" >&2
  exit 2
}
# Checked here, before awk sees them: awk compares a word such as "x" as text, and a
# loop bounded by it never ends.
for count in "$1" "$2" "$3"; do
  [[ $count =~ ^[0-9]{1,5}$ ]] && ((10#$count > 0)) ||
    refuse "\"$count\" is not a positive whole number (CELLS_X CELLS_Y LAYERS are counts)"
done
if [ $# -eq 4 ]; then
  [[ $4 =~ ^([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?$ ]] && awk -v a="$4" 'BEGIN { exit !(a + 0 > 0 && a + 0 < 1e300) }' ||
    refuse "\"$4\" is not a positive finite number of ångström (LATTICE_A)"
fi
awk -v nx="$((10#$1))" -v ny="$((10#$2))" -v layers="$((10#$3))" -v a="${4:-3.7524}" 'BEGIN {
  if (2 * nx * ny * layers > 8190) {
    print "copper-slab.sh: between 1 and 8190 atoms, please" > "/dev/stderr"
    exit 2
  }
  printf "%.3f %.3f %.3f 29 63.546 Cu(100) slab, %d x %d cells, %d layers\r\n", 0, 0, 0, nx, ny, layers
  x0 = -int(nx / 2)
  y0 = -int(ny / 2)
  for (layer = 0; layer < layers; ++layer) {
    # Even layers hold the corners and face centres (0,0), (1/2,1/2); odd ones (1/2,0), (0,1/2).
    shift = (layer % 2) * 0.5
    z = layer == 0 ? 0 : -layer * 0.5 * a
    for (i = 0; i < nx; ++i) {
      for (j = 0; j < ny; ++j) {
        for (s = 0; s < 2; ++s) {
          u = x0 + i + shift + s * 0.5
          v = y0 + j + s * 0.5
          if (layer == 0 && u == 0 && v == 0) continue  # atom 1, already written
          printf "%.4f %.4f %.4f 29 63.546\r\n", u * a, v * a, z
        }
      }
    }
  }
}'
