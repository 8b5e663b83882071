#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test Quenlo.
#   setup.sh          everything: build, launcher, disc image, burning, tests, packages
#   setup.sh --run    only what building and running the wizard needs
set -euo pipefail

run=(build-essential cmake ninja-build qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev
     fonts-liberation2 fonts-dejavu-core xdg-utils
     g++-mingw-w64-i686 binutils-mingw-w64-i686
     pkg-config libisofs-dev libburn-dev libxxhash-dev)
tests=(libbenchmark-dev clang xvfb xauth x11-utils xorriso genisoimage
       wine wine32:i386 wine64 xdotool lintian desktop-file-utils dpkg-dev fakeroot file
       nsis unzip)

packages=("${run[@]}")
[ "${1:-}" = "--run" ] || packages+=("${tests[@]}")

sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo

# wine32 is an i386 package.
for p in "${packages[@]}"; do
  if [[ $p == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
    break
  fi
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
