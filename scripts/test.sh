#!/usr/bin/env bash
# Sets up, builds every target once with the address and undefined-behaviour sanitizers
# (in build-asan/): the console, its tools, every test and every benchmark, and runs the
# tests (the benchmarks are built so that one that no longer compiles fails the run; they
# are never run here). SANITIZE=0 does the same without the sanitizers, in the ordinary
# build folder (build/).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
if [ "${SANITIZE:-1}" = "0" ]; then
  build="${BUILD_DIR:-$root/build}"
  "$root/scripts/build.sh" --target all benchmarks
  cd "$build"
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" "$@"
else
  asan="${ASAN_BUILD_DIR:-$root/build-asan}"
  # Line tables only (-g1): enough for the sanitizers' stack traces, and half the build
  # time of full debugging information.
  cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCONSOLE_SANITIZE=ON >/dev/null
  cmake --build "$asan" --parallel "$(nproc)" --target all benchmarks
  cd "$asan"
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" "$@"
fi
