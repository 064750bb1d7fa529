#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, only when some are missing.
# Sourced by ./play and ./test; safe to run again.
set -euo pipefail

QUORVALE_PACKAGES=(
  cmake ninja-build g++ pkg-config python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libglm-dev
  libbullet-dev librecast-dev libpugixml-dev nlohmann-json3-dev libsqlite3-dev
  libfreetype-dev fonts-wqy-microhei libstb-dev libcli11-dev libspdlog-dev libfmt-dev
  xvfb xauth libgl1-mesa-dri
  python3-matplotlib clang-format-14
)

quorvale_missing_packages() {
  local p missing=()
  for p in "${QUORVALE_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

quorvale_install_deps() {
  local missing
  missing=$(quorvale_missing_packages)
  [ -z "$missing" ] && return 0
  echo "deps: installing missing Debian packages: $missing"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "deps: need root or sudo to install: $missing" >&2; return 1; }
    sudo=(sudo)
  fi
  # shellcheck disable=SC2086
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  # shellcheck disable=SC2086
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
}

# Only scripts/fuzz needs these (clang and libFuzzer); ./test does not.
QUORVALE_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

quorvale_install_fuzz_deps() {
  local p missing=()
  for p in "${QUORVALE_FUZZ_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "deps: installing the fuzzing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  quorvale_install_deps
fi
