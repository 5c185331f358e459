#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test with CTest (fuzz targets included, for a fixed number of runs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHM_SANITIZE=ON -DHM_WERROR=ON -DHM_BUILD_BENCH=ON
cmake --build build/test -j "$jobs"
if [ -d fuzz ] && ls fuzz/*.cpp >/dev/null 2>&1; then
  CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHM_BUILD_FUZZ=ON -DHM_BUILD_TESTS=OFF
  cmake --build build/fuzz -j "$jobs"
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j "$jobs"
if [ -d build/fuzz ]; then
  ctest --test-dir build/fuzz --output-on-failure -j "$jobs"
fi
