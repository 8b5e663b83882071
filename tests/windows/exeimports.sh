#!/bin/sh
# quenlo.exe imports only DLLs that every Windows 10 and 11 has, and stays within its size.
#   exeimports.sh EXE MAX_BYTES
set -eu
exe=$1
max=$2
command -v x86_64-w64-mingw32-objdump >/dev/null || { echo "objdump for mingw is missing: run scripts/setup.sh" >&2; exit 1; }
system='^(advapi32|authz|comctl32|comdlg32|d3d9|d3d11|dwmapi|dwrite|dxgi|gdi32|imm32|kernel32|msvcrt|netapi32|ntdll|ole32|oleaut32|setupapi|shcore|shell32|shlwapi|user32|userenv|uxtheme|version|winmm|ws2_32|wtsapi32|api-ms-win-[a-z0-9-]+)\.dll$'
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$imports" ] || { echo "no import table read from $exe" >&2; exit 1; }
status=0
for dll in $imports; do
  if ! echo "$dll" | grep -Eq "$system"; then
    echo "imports $dll, which Windows does not bring" >&2
    status=1
  fi
done
size=$(stat -c %s "$exe")
echo "$(basename "$exe"): $size bytes, imports: $(echo $imports | tr '\n' ' ')"
if [ "$size" -gt "$max" ]; then
  echo "$size bytes is more than $max" >&2
  status=1
fi
exit $status
