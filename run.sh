#!/usr/bin/env bash
# Installs what is missing, builds a Release into build/ and starts the game.
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLUMAVEX_TESTS=OFF -DLUMAVEX_BENCH=OFF
cmake --build build -j"$(nproc)"
cd build && exec ./lumavex
