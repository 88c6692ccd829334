#!/usr/bin/env bash
# Installs what is missing, builds the game alone (no tests, benchmarks or tools) as a Release into
# build/ and starts it.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLUMAVEX_TESTS=OFF -DLUMAVEX_BENCH=OFF \
  -DLUMAVEX_TOOLS=OFF
cmake --build build -j"$(nproc)" --target lumavex
cd build && exec ./lumavex
