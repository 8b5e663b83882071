#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test Quenlo.
#   setup.sh          everything: build, launcher, disc image, burning, tests, packages
#   setup.sh --run    only what building and running the wizard needs
#   setup.sh --package  that, and the tools that build the .deb and the archive
#   setup.sh --windows  only what building quenlo.exe needs (scripts/build-windows.sh)
set -euo pipefail

run=(build-essential cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-l10n-tools
     qt6-translations-l10n libgl-dev libx11-dev
     fonts-liberation2 fonts-dejavu-core xdg-utils
     g++-mingw-w64-i686 binutils-mingw-w64-i686
     pkg-config libburn-dev libxxhash-dev)
packaging=(dpkg-dev fakeroot file)
# quenlo.exe: Qt is built from Debian's source package with the POSIX-thread mingw compiler;
# NSIS makes its installer.
windows=(build-essential cmake ninja-build qt6-base-dev qt6-base-dev-tools dpkg-dev xz-utils nsis
         g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 g++-mingw-w64-i686 binutils-mingw-w64-i686)
tests=(libbenchmark-dev clang xvfb xauth x11-utils xorriso genisoimage
       wine wine32:i386 wine64 xdotool lintian desktop-file-utils strace clang-format-14 clang-tidy-14
       unzip p7zip-full libarchive-tools xfsprogs)

packages=("${run[@]}")
case "${1:-}" in
  --run) ;;
  --package) packages+=("${packaging[@]}") ;;
  --windows) packages=("${windows[@]}") ;;
  *) packages+=("${packaging[@]}" "${windows[@]}" "${tests[@]}") ;;
esac

missing=()
for p in "${packages[@]}"; do
  [[ " ${missing[*]} " == *" $p "* ]] && continue # named in two lists
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# wine32 is an i386 package: Debian installs it only with that architecture turned on.
i386=""
for p in "${missing[@]}"; do
  if [[ $p == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    i386="dpkg --add-architecture i386 && "
    break
  fi
done
((${#missing[@]})) || exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Quenlo needs ${#missing[@]} Debian packages that are not installed, and installing them needs root." >&2
    echo "Install them as root (su asks for the root password), then run this again:" >&2
    echo "" >&2
    echo "  su -c '${i386}apt-get update && apt-get install --no-install-recommends ${missing[*]}'" >&2
    exit 1
  fi
  sudo=sudo
fi

# QUENLO_SETUP_LOG: apt's output goes there, and is shown only when it fails.
log=${QUENLO_SETUP_LOG:-/dev/stdout}
quiet() {
  if [ "$log" = /dev/stdout ]; then
    "$@"
  elif ! "$@" >>"$log" 2>&1; then
    cat "$log" >&2
    echo "Installing the packages failed; the log is in $log" >&2
    exit 1
  fi
}
if [ -n "$i386" ]; then
  echo "Turning on Debian's i386 architecture for wine32 (dpkg --add-architecture i386)"
  quiet $sudo dpkg --add-architecture i386
fi
echo "Installing ${#missing[@]} packages${QUENLO_SETUP_LOG:+ (log: $log)}"
quiet $sudo apt-get update -qq
quiet $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
