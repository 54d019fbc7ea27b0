#!/usr/bin/env bash
# Sets up, builds and runs every test; then builds the tests again with the address
# and undefined-behaviour sanitizers and runs them once more (skip that second run
# with SANITIZE=0).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" "$@"
if [ "${SANITIZE:-1}" != "0" ]; then
  asan="${ASAN_BUILD_DIR:-$root/build-asan}"
  cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DCONSOLE_SANITIZE=ON >/dev/null
  cmake --build "$asan" --parallel "$(nproc)"
  cd "$asan"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" "$@"
fi
