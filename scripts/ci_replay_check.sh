#!/usr/bin/env bash
# Replays must play back bit for bit whatever builds the game. This builds the committed replay's
# check (test_replayfixture, which links only the layers it needs) with g++ and clang++, each at
# -O0 and -O2, and runs it: every build must reproduce the recorded state hash of every tick.
#
#   scripts/ci_replay_check.sh [folder prefix]   (default build-replay/: build-replay/gcc-O0, ...)
#
# CMAKE_BUILD_TYPE=None is a build type without flags of its own, so CMAKE_CXX_FLAGS alone sets
# the optimisation (an empty type is made Release by the root CMakeLists, and its -O3 would win).
# The four builds run side by side; their logs stay in each folder as replay_check_build.log.
set -euo pipefail
cd "$(dirname "$0")/.."
prefix="${1:-build-replay/}"
jobs="$(nproc)"
configs=("gcc-O0 gcc g++ -O0" "gcc-O2 gcc g++ -O2" "clang-O0 clang clang++ -O0" "clang-O2 clang clang++ -O2")
start=$SECONDS

build() {
  local dir=$1 cc=$2 cxx=$3 opt=$4
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=None -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_CXX_FLAGS="$opt" -DLUMAVEX_TESTS=ON -DLUMAVEX_BENCH=OFF &&
    cmake --build "$dir" -j"$jobs" --target test_replayfixture
}

pids=()
for config in "${configs[@]}"; do
  read -r name cc cxx opt <<<"$config"
  mkdir -p "${prefix}${name}"
  build "${prefix}${name}" "$cc" "$cxx" "$opt" >"${prefix}${name}/replay_check_build.log" 2>&1 &
  pids+=($!)
done

failed=()
for i in "${!configs[@]}"; do
  read -r name cc cxx opt <<<"${configs[$i]}"
  dir="${prefix}${name}"
  if ! wait "${pids[$i]}"; then
    tail -n 40 "$dir/replay_check_build.log" >&2
    echo "== $name ($cxx $opt): the build failed; whole log in $dir/replay_check_build.log" >&2
    failed+=("$name")
    continue
  fi
  t=$SECONDS
  if "$dir/tests/test_replayfixture" --gtest_brief=1 >"$dir/replay_check_run.log" 2>&1; then
    echo "== $name ($cxx $opt): the fixture's hashes reproduced ($((SECONDS - t)) s to play)"
  else
    cat "$dir/replay_check_run.log" >&2
    echo "== $name ($cxx $opt): playback parts from the fixture" >&2
    failed+=("$name")
  fi
done
echo "== replay check: $((SECONDS - start)) s in all"
if [ ${#failed[@]} -ne 0 ]; then
  echo "== replay check FAILED for: ${failed[*]}" >&2
  exit 1
fi
