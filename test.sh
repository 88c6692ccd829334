#!/usr/bin/env bash
# Installs what is missing, builds everything (the game, tests, benchmarks and tools) as a Release
# into build/ and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLUMAVEX_TESTS=ON -DLUMAVEX_BENCH=ON \
  -DLUMAVEX_TOOLS=ON
cmake --build build -j"$(nproc)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cd build && ctest --output-on-failure -j"$(nproc)" --timeout 600
