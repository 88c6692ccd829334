#!/usr/bin/env bash
# The sanitizer part of CI. Builds the libFuzzer targets of tests/fuzz and the game itself with
# clang, AddressSanitizer and UndefinedBehaviorSanitizer (one build tree: the same instrumented
# libraries serve both), then:
#  1. runs every fuzz target for FUZZ_SECONDS (30) on a copy of its seed corpus, all at once;
#  2. runs the audio exit probe: a program that ends while both audio threads are held in a file
#     read until after its static destructors; fails on any sanitizer report or a nonzero exit;
#  3. runs the real program offscreen in an empty folder through the intro to the menu, sends it
#     SIGTERM and fails on any sanitizer report or a nonzero exit.
# Leaks inside the GL driver are suppressed by scripts/sanitizer.supp, and nothing else is.
# Usage: scripts/ci_sanitize.sh [build folder]   (default: build-sanitize beside the sources)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${1:-$ROOT/build-sanitize}
FUZZ_SECONDS=${FUZZ_SECONDS:-30}
RUN_SECONDS=${RUN_SECONDS:-8}
JOBS=$(nproc)
START=$(date +%s)
say() { echo "[sanitize $(($(date +%s) - START))s] $*"; }

bash scripts/deps.sh

# ---- build: only what is run
say "building the fuzz targets, the audio exit probe and the program (clang, ASan + UBSan)"
mkdir -p "$BUILD"
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMAVEX_FUZZ=ON -DLUMAVEX_TESTS=OFF -DLUMAVEX_BENCH=OFF > "$BUILD/configure.log" 2>&1 ||
  { cat "$BUILD/configure.log"; exit 1; }
cmake --build "$BUILD" -j"$JOBS" --target fuzz_all lumavex_audio_exit_probe lumavex

export ASAN_OPTIONS="detect_leaks=1:exitcode=23:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=24"
# libvorbisfile (a system library) loses 8 bytes on every stream it fails to open; the fuzz runs
# suppress that leak and nothing else.
export LSAN_OPTIONS="suppressions=$ROOT/tests/fuzz/lsan.supp:print_suppressions=0"

# ---- 1. fuzzing
WORK=$BUILD/fuzz-run
rm -rf "$WORK"
mkdir -p "$WORK"
say "fuzzing every target for ${FUZZ_SECONDS}s"
declare -A PIDS
for dir in "$ROOT"/tests/fuzz/corpus/*/; do
  t=$(basename "$dir")
  mkdir -p "$WORK/$t"
  cp -r "$dir" "$WORK/$t/corpus"
  # Crash inputs land in $WORK/<target>/ as crash-*, leak-*, timeout-* or oom-*.
  (cd "$WORK/$t" && exec "$BUILD/fuzz/fuzz_$t" -max_total_time="$FUZZ_SECONDS" -timeout=20 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$WORK/$t/" "$WORK/$t/corpus" \
    > "$WORK/$t/log" 2>&1) &
  PIDS[$t]=$!
done
failed=0
for t in "${!PIDS[@]}"; do
  if ! wait "${PIDS[$t]}"; then
    failed=1
    echo "FUZZ FAILURE in fuzz_$t:"
    grep -E -A40 "ERROR|runtime error|deadly signal|Timeout|out-of-memory" "$WORK/$t/log" | head -80 || true
    ls "$WORK/$t" | grep -E '^(crash|leak|timeout|oom)-' || true
  fi
done
for t in $(printf '%s\n' "${!PIDS[@]}" | sort); do
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$WORK/$t/log")
  files=$(find "$WORK/$t/corpus" -type f | wc -l)
  say "fuzz_$t: ${runs:-?} runs, corpus ${files} files"
done
if [ "$failed" -ne 0 ]; then
  say "fuzzing found a fault (inputs kept in $WORK)"
  exit 1
fi

# Fails with the log when a run ended with a nonzero code or a sanitizer wrote a report.
check_run() {  # name, exit code, log
  if [ "$2" -ne 0 ] ||
    grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: [A-Za-z]+Sanitizer" "$3"; then
    say "FAIL: $1: exit code $2"
    cat "$3"
    exit 1
  fi
}

# ---- 2. the audio exit probe (no suppressions: it loads no GL driver)
say "running the audio exit probe"
rc=0
LSAN_OPTIONS="" ALSOFT_DRIVERS=null "$BUILD/lumavex_audio_exit_probe" \
  > "$BUILD/audio-exit-probe.log" 2>&1 || rc=$?
check_run "the audio exit probe" "$rc" "$BUILD/audio-exit-probe.log"
say "$(grep -m1 'closed in' "$BUILD/audio-exit-probe.log"), exited cleanly"

# ---- 3. the program through the intro to the menu, then SIGTERM
RUN=$(mktemp -d /tmp/lumavex-sanitize-XXXXXX)
ln -s "$ROOT/sounds" "$RUN/sounds"
ln -s "$ROOT/music" "$RUN/music"
# Windowed, as a first start would go full screen.
cat > "$RUN/settings.cfg" <<'EOF'
{"bitmapSmoothing":true,"fullscreen":false,"fpsDisplay":true,"soundVolume":100,"musicVolume":100,"bgBrightness":100,"resolution":"Auto","hitDisplayMode":1,"moveForward":38,"moveBackward":40,"moveLeft":37,"moveRight":39,"attack":65,"focus":17,"magnet":83,"accept":65,"specialOffensive":68,"specialDefensive":70,"pause":27,"joyAttack":32,"joyFocus":2,"joyMagnet":3,"joyAccept":0,"joySpecialOffensive":0,"joySpecialDefensive":1,"joyPause":4}
EOF
export LSAN_OPTIONS="suppressions=$ROOT/scripts/sanitizer.supp:print_suppressions=0"
# The GL driver is unloaded before the leak check runs, and a report from an unloaded library
# cannot be matched by name. Loading it for the whole run keeps its frames named (and what its
# globals still hold reachable).
GL_PRELOAD=""
MULTIARCH=$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)
for lib in libglapi.so.0 libEGL_mesa.so.0 dri/swrast_dri.so; do
  for dir in /usr/lib/$MULTIARCH /usr/lib64 /usr/lib; do
    if [ -e "$dir/$lib" ]; then GL_PRELOAD="$GL_PRELOAD $dir/$lib"; break; fi
  done
done
say "running the program for ${RUN_SECONDS}s in $RUN"
(cd "$RUN" && LD_PRELOAD="${GL_PRELOAD# }" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  ALSOFT_DRIVERS=null exec "$BUILD/lumavex" > "$RUN/out.log" 2> "$RUN/err.log") &
pid=$!
sleep "$RUN_SECONDS"
alive=1
kill -0 "$pid" 2>/dev/null || alive=0
kill -TERM "$pid" 2>/dev/null || true
# SIGTERM ends the game within a second; leak checking at exit takes a few more under ASan.
for _ in $(seq 1 60); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.5
done
if kill -0 "$pid" 2>/dev/null; then
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  say "FAIL: the program did not end within 30 s of SIGTERM"
  cat "$RUN/err.log"
  exit 1
fi
rc=0
wait "$pid" || rc=$?
if [ "$alive" -ne 1 ]; then
  say "FAIL: the program ended before SIGTERM (exit code $rc)"
  cat "$RUN/err.log"
  exit 1
fi
check_run "the program" "$rc" "$RUN/err.log"
rm -rf "$RUN"
say "program ran ${RUN_SECONDS}s and exited cleanly on SIGTERM"
say "sanitizer part passed in $(($(date +%s) - START))s"
