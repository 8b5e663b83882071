#!/usr/bin/env bash
# Autorun.exe is the same byte for byte when one commit is built twice, from two copies of the
# source in different folders, so anyone can check a published launcher against the source.
#   reproducible.sh SOURCE_DIR PELOADCONFIG
set -euo pipefail
source=$(realpath "$1")
peloadconfig=$(realpath "$2")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/quenlo-reproducible.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
for copy in one second-copy; do
  mkdir -p "$scratch/$copy/tree"
  cp -r "$source/launcher" "$source/src" "$source/cmake" "$scratch/$copy/tree/"
  cmake -S "$scratch/$copy/tree/launcher/win32" -B "$scratch/$copy/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$scratch/$copy/tree/cmake/toolchain-mingw-i686.cmake" -DQUENLO_VERSION=1.1 \
    -DQUENLO_SOURCE_DIR="$scratch/$copy/tree" -DQUENLO_LAUNCHER_DIR="$scratch/$copy/out" \
    -DQUENLO_PELOADCONFIG="$peloadconfig" >/dev/null
  cmake --build "$scratch/$copy/build" --target autorun -j 2 >/dev/null
  # Builds a second apart, so that a time stamp taken from the clock would differ.
  sleep 1
done
if ! cmp "$scratch/one/out/Autorun.exe" "$scratch/second-copy/out/Autorun.exe"; then
  echo "FAIL: two builds of Autorun.exe differ"
  cmp -l "$scratch/one/out/Autorun.exe" "$scratch/second-copy/out/Autorun.exe" | head -20
  exit 1
fi
echo "Autorun.exe built twice: $(sha256sum <"$scratch/one/out/Autorun.exe" | cut -c1-16), the same"
