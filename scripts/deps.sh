#!/usr/bin/env bash
# Installs the Debian packages Lumavex builds against, only those that are missing.
# clang, its runtimes (libFuzzer, the sanitizers) and llvm (the symbolizer) serve scripts/ci_sanitize.sh.
set -euo pipefail
PKGS=(
  build-essential cmake pkg-config clang
  libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri
  libopenal-dev libopenal1 libvorbis-dev
  nlohmann-json3-dev libpugixml-dev libstb-dev
  libfreetype-dev libcairo2-dev fonts-quicksand fonts-dejavu-core
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev llvm
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
