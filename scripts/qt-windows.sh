#!/usr/bin/env bash
# Builds static Qt for 64-bit Windows (mingw-w64, POSIX threads) from Debian's qt6-base source
# package, once, into a cache outside the checkout, and prints the prefix it lands in.
#
#   scripts/qt-windows.sh            build if missing, print the prefix
#   QUENLO_QT_CACHE=DIR              where the cache lives (default ~/.cache/quenlo)
#   QUENLO_JOBS=N                    parallel jobs (default: all cores)
#
# The prefix is named after the Qt version, the compiler's version and a hash of the configure
# options, and counts as built only once its marker file exists; the marker is written last, so
# a build that stopped half-way is thrown away and done again, never used.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${QUENLO_JOBS:-$(nproc)}
cache=${QUENLO_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quenlo}
toolchain=$root/cmake/toolchain-mingw-x86_64.cmake
cxx=x86_64-w64-mingw32-g++-posix

say() { echo "qt-windows: $*" >&2; }
die() { say "$*"; exit 1; }

command -v "$cxx" >/dev/null || die "$cxx is missing (Debian g++-mingw-w64-x86-64-posix; run scripts/setup.sh)"
command -v dpkg-source >/dev/null || die "dpkg-source is missing (Debian dpkg-dev; run scripts/setup.sh)"

# moc, rcc and uic of the host must be the very version that is built, so build that version.
qtversion=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) ||
  die "the host's Qt (qt6-base-dev) is missing; run scripts/setup.sh"
upstream=${qtversion%%+*}
gccversion=$($cxx -dumpfullversion)

# Only what the wizard and its tests use: a fifth less to build on a fresh machine. The dfsg
# source has no wintab (tabletevent); without direct2d the link needs directwrite3 off too; zstd
# is patched to be a shared library; the Vista style's precompiled header wants inputdialog.
options=(-release -static -static-runtime -opensource -confirm-license -xplatform win32-g++
         -nomake examples -nomake tests -no-opengl -no-dbus -no-zstd -no-icu
         -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-freetype
         -no-feature-tabletevent -no-feature-direct2d -no-feature-directwrite3
         -no-feature-network -no-feature-sql -no-feature-xml -no-feature-printsupport
         -no-feature-concurrent -no-feature-vulkan
         -no-feature-jpeg -no-feature-gif -no-feature-movie -no-feature-pdf
         -no-feature-textmarkdownreader -no-feature-textmarkdownwriter -no-feature-textodfwriter
         -no-feature-undocommand -no-feature-undostack -no-feature-undogroup -no-feature-undoview
         -no-feature-systemtrayicon -no-feature-sessionmanager
         -no-feature-sharedmemory -no-feature-systemsemaphore
         -no-feature-graphicsview -no-feature-mdiarea -no-feature-dockwidget -no-feature-toolbox
         -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-keysequenceedit
         -no-feature-lcdnumber -no-feature-dial -no-feature-splashscreen -no-feature-commandlinkbutton
         -no-feature-fontcombobox -no-feature-syntaxhighlighter -no-feature-textbrowser
         -no-feature-colordialog -no-feature-fontdialog -no-feature-errormessage
         -no-feature-wizard -no-feature-tablewidget -no-feature-datawidgetmapper -no-feature-columnview)
key=$(printf '%s\n' "$qtversion" "$gccversion" "${options[@]}" |
      sha256sum | cut -c1-12)
prefix=$cache/qt-$upstream-mingw64-gcc$gccversion-$key
marker=$prefix/.quenlo-complete

if [ -f "$marker" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
# Two builds at once would write into one prefix; the second waits and then finds it done.
exec 9>"$cache/.qt-windows.lock"
flock 9
if [ -f "$marker" ]; then
  echo "$prefix"
  exit 0
fi

work=$cache/work-$key
rm -rf "$prefix" "$work"
mkdir -p "$work"
log=$work/build.log
say "building Qt $upstream for Windows into $prefix (log: $log)"
started=$(date +%s)

# The Debian mirror this machine already uses, for a private source list: the machine's apt
# configuration stays as it is.
mirror=$(
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { if ($(i+1) == "bookworm") { print $i; exit } break } }'
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         { uri = ""; suite = 0
           for (i = 1; i <= NF; i++) {
             if ($i ~ /^URIs:/) { split($i, u, " "); uri = u[2] }
             if ($i ~ /^Suites:/) { n = split($i, s, " "); for (j = 2; j <= n; j++) if (s[j] == "bookworm") suite = 1 }
           }
           if (uri != "" && suite) { print uri; exit } }' "$f"
  done | head -n1
)
mirror=$(echo "$mirror" | head -n1)
[ -n "$mirror" ] || die "no Debian bookworm mirror in /etc/apt/sources.list*"

apt=$work/apt
mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/parts" "$apt/cache"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm main" \
  >"$apt/sources.list"
aptopts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
         -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
         -o "Dir::Cache::Archives=$apt/archives" -o Debug::NoLocking=1
         -o APT::Sandbox::User=root)
(
  cd "$work"
  apt-get -qq "${aptopts[@]}" update
  apt-get -qq "${aptopts[@]}" source --download-only "qt6-base=$qtversion"
  dpkg-source -x ./*.dsc src
) >>"$log" 2>&1 || { tail -n 30 "$log" >&2; die "fetching the qt6-base source failed"; }

mkdir -p "$work/build"
(
  cd "$work/build"
  "$work/src/configure" -prefix "$prefix" "${options[@]}" -qt-host-path /usr \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
       -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  cmake --build . --parallel "$jobs"
  cmake --install .
) >>"$log" 2>&1 || { tail -n 40 "$log" >&2; die "the Qt build failed; the log is $log"; }

echo "$qtversion $gccversion built in $(($(date +%s) - started)) s" >"$marker.tmp"
mv "$marker.tmp" "$marker"
cp "$log" "$prefix/.quenlo-build.log"
rm -rf "$work"
say "done in $(($(date +%s) - started)) s"
echo "$prefix"
