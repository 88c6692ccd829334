#!/usr/bin/env bash
# Installs the Debian packages Lumavex builds against, only those that are missing.
# clang, its runtimes (libFuzzer, the sanitizers) and llvm (the symbolizer) serve scripts/ci_sanitize.sh.
# xvfb gives the platform tests an X server of their own; twm (a window manager that knows nothing
# of full screen) and openbox (one that does it) run on it in the full screen tests.
#
# Another program may hold the package manager's locks (on a freshly booted Debian, often the
# automatic updater): then this says so and waits up to LOCK_WAIT seconds before giving up.
set -euo pipefail
PKGS=(
  build-essential cmake pkg-config clang
  libsdl2-dev libx11-dev libgl-dev libegl-dev libgl1-mesa-dri
  libopenal-dev libopenal1 libvorbis-dev
  nlohmann-json3-dev libpugixml-dev libstb-dev
  libfreetype-dev libcairo2-dev fonts-quicksand fonts-dejavu-core
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev llvm
  xvfb twm openbox
)
LOCK_WAIT=600
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then exit 0; fi

# The locks apt-get and dpkg take (fcntl locks, which /proc/locks lists by device and inode).
LOCKS=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
  /var/cache/apt/archives/lock)

# Prints "<name> (process <pid>)" for a program holding one of the locks; nothing when none is held.
lock_holder() {
  local f dev key pid
  for f in "${LOCKS[@]}"; do
    [ -e "$f" ] || continue
    dev=$(stat -c %d "$f")
    key=$(printf '%02x:%02x:%s' $(((dev >> 8) & 0xfff)) \
      $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) "$(stat -c %i "$f")")
    # "1: POSIX ADVISORY WRITE <pid> <maj:min:inode> 0 EOF"; waiters' lines have "->" second.
    pid=$(awk -v k="$key" '$2 != "->" && $6 == k { print $5; exit }' /proc/locks 2>/dev/null)
    if [ -n "$pid" ]; then
      if [ -r "/proc/$pid/comm" ]; then
        echo "$(cat "/proc/$pid/comm") (process $pid)"
      else
        echo "another program"
      fi
      return
    fi
  done
}

# apt-get "$@", first waiting while another program holds the locks. apt-get install waits for
# dpkg's lock by itself (DPkg::Lock::Timeout, apt 1.9.11 and later), but apt-get update does not
# wait for the package lists' lock, so the wait is done here for both; should another program take
# a lock between the check and the run, the failed run is tried again while time is left.
apt_get() {
  local deadline=$((SECONDS + LOCK_WAIT)) told="" holder rc left
  while :; do
    holder=$(lock_holder)
    if [ -n "$holder" ]; then
      if [ "$SECONDS" -ge "$deadline" ]; then
        echo "The package manager is still in use by $holder after $((LOCK_WAIT / 60)) minutes:" \
          "nothing was installed. Run this again when it has finished." >&2
        return 1
      fi
      if [ -z "$told" ]; then
        echo "Waiting for the package manager: $holder is using it (on a freshly started system," \
          "often the automatic updater). Waiting up to $((LOCK_WAIT / 60)) minutes..."
        told=1
      fi
      sleep 2
      continue
    fi
    rc=0
    left=$((deadline > SECONDS ? deadline - SECONDS : 0))
    $SUDO apt-get -o DPkg::Lock::Timeout="$left" "$@" || rc=$?
    if [ "$rc" -eq 0 ] || [ -z "$(lock_holder)" ]; then return "$rc"; fi
  done
}

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
