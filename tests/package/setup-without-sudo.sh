#!/usr/bin/env bash
# setup.sh as a user meets it on a fresh Debian with a root password and no sudo: run by a user
# who is not root, on a PATH without sudo, with a dpkg that knows no package. It must say what to
# install and how, and stop with exit code 1, touching nothing.
set -euo pipefail
# nobody must reach the scratch and the script, and our TMPDIR may lie in a folder only we may
# enter (a clone made with mktemp -d): as root the scratch is made in /tmp, removed at the end,
# and the script is read from a copy there.
tmp=${TMPDIR:-/tmp}
[ "$(id -u)" -ne 0 ] || tmp=/tmp
scratch=$(mktemp -d -p "$tmp" quenlo-setup.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
setup=$scratch/setup.sh
cp "$(cd "$(dirname "$0")/../.." && pwd)/scripts/setup.sh" "$setup"
mkdir "$scratch/bin"
for tool in bash env id grep cat mkdir rm wc; do
  ln -s "$(command -v "$tool")" "$scratch/bin/$tool"
done
# Nothing installed, no foreign architecture.
printf '#!/bin/sh\nexit 1\n' >"$scratch/bin/dpkg-query"
printf '#!/bin/sh\n[ "$1" = --print-foreign-architectures ] && exit 0\necho "dpkg $*" >>"%s/called"\nexit 1\n' \
  "$scratch" >"$scratch/bin/dpkg"
printf '#!/bin/sh\necho "apt-get $*" >>"%s/called"\nexit 1\n' "$scratch" >"$scratch/bin/apt-get"
chmod 755 "$scratch" "$scratch/bin" "$scratch/bin/"*
touch "$scratch/called" && chmod 666 "$scratch/called"

as_user=()
[ "$(id -u)" -eq 0 ] && as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fail() { echo "FAIL: $*" >&2; echo "--- output:" >&2; cat "$scratch/out" >&2; exit 1; }

for mode in --run ""; do
  rc=0
  "${as_user[@]}" env -i PATH="$scratch/bin" HOME="$scratch" bash "$setup" $mode >"$scratch/out" 2>&1 || rc=$?
  [ "$rc" -eq 1 ] || fail "setup.sh ${mode:-(all)} exited $rc, not 1"
  grep -Eq "^  su -c '(dpkg --add-architecture i386 && )?apt-get update && apt-get install --no-install-recommends .*cmake .*qt6-base-dev .*'$" \
    "$scratch/out" || fail "no su -c line with the packages for ${mode:-(all)}"
  if [ -z "$mode" ]; then
    grep -q "su -c 'dpkg --add-architecture i386 && apt-get update && .* wine32:i386" "$scratch/out" \
      || fail "the i386 architecture is not part of the command"
  else
    ! grep -q "i386\|wine" "$scratch/out" || fail "--run asks for wine"
  fi
  [ "$(grep -o ' cmake ' "$scratch/out" | wc -l)" -eq 1 ] || fail "a package named twice"
  ! grep -q "command not found" "$scratch/out" || fail "a missing command"
  [ ! -s "$scratch/called" ] || fail "it tried to install: $(cat "$scratch/called")"
done
echo "setup.sh without root and sudo: 2 passed, 0 failed"
