#!/usr/bin/env bash
# Installs what the build needs (Debian packages, only those missing), then
# configures and builds into build/ (or the folder given as $1).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ qt6-base-dev qt6-charts-dev libgl1-mesa-dev libgtest-dev libgmock-dev libbenchmark-dev
          clang libclang-rt-14-dev nettle-dev pkg-config python3-ase python3-matplotlib python3-numpy desktop-file-utils fonts-liberation2
          parallel slurm-wlm munge man-db python3-pandas bash-completion
          lammps-data time)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq "${missing[@]}" >/dev/null
fi

build="${1:-build}"
shift || true
cmake -S . -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build"
