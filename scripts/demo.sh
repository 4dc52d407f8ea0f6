#!/usr/bin/env bash
# Builds the three programs and runs each once.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)"
bin=build/release/bin
"$bin/trelvan" || true
"$bin/quarnel" || true
