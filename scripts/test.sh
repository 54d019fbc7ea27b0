#!/usr/bin/env bash
# Sets up, builds every test once with the address and undefined-behaviour sanitizers
# (in build-asan/) and runs them all. SANITIZE=0 builds and runs them without the
# sanitizers instead, in the ordinary build folder (build/).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
if [ "${SANITIZE:-1}" = "0" ]; then
  build="${BUILD_DIR:-$root/build}"
  "$root/scripts/build.sh"
  cd "$build"
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" "$@"
else
  asan="${ASAN_BUILD_DIR:-$root/build-asan}"
  # Line tables only (-g1): enough for the sanitizers' stack traces, and half the build
  # time of full debugging information.
  cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCONSOLE_SANITIZE=ON >/dev/null
  cmake --build "$asan" --parallel "$(nproc)"
  cd "$asan"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" "$@"
fi
