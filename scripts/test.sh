#!/usr/bin/env bash
# Builds everything with warnings as errors (Release, as the demo builds) and runs the test suite; then builds again with
# AddressSanitizer and UndefinedBehaviorSanitizer (clang, with the fuzz targets) and runs the
# suite once more. The output ends with CTest's summary of the sanitizer run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build/werror -DCMAKE_BUILD_TYPE=Release -DVELKOR_WERROR=ON >/dev/null
cmake --build build/werror -j "$jobs"
ctest --test-dir build/werror -j "$jobs" --output-on-failure --timeout 600

CC=clang CXX=clang++ cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DVELKOR_WERROR=ON \
    -DVELKOR_SANITIZE=ON -DVELKOR_FUZZ=ON -DVELKOR_BENCHMARKS=OFF >/dev/null
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/sanitize -j "$jobs" --output-on-failure --timeout 900
