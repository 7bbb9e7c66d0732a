#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Windows program folder _build-windows/program/ from a fresh clone: installs the
# Debian packages of the Windows build (scripts/setup.sh --windows), builds Qt, QScintilla and
# the Free Pascal kit for win64 or takes them from the cache (scripts/windows-cache.sh), cross
# builds Vornik with MinGW-w64, and lays out beside vornik.exe the DLLs it loads, Qt's plugins and
# Polish translations, the kit and lib/. VORNIK_WINDOWS_JOBS sets the jobs (one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/windows-cache.sh
scripts/setup.sh --windows
prefix=$(scripts/build-windows-deps.sh | tail -n 1)
kit=$(scripts/build-windows-kit.sh | tail -n 1)

build=_build-windows
program=$build/program
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVORNIK_WINDOWS_PREFIXES="$prefix" -DVORNIK_WINDOWS_KIT="$kit" \
  -DBUILD_TESTING=OFF -DVORNIK_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --parallel "$windows_jobs" --target vornik_compiler_kit vornik_windows_lib
built=yes
if ! cmake --build "$build" --parallel "$windows_jobs" --target vornik >"$build/vornik.log" 2>&1; then
  built=no
fi

# Qt finds its plugins and translations beside the program when no qt.conf says otherwise. A
# layout of an earlier run goes first, so that no DLL of an older cache stays.
rm -rf "$program/platforms" "$program/styles" "$program/translations" "$program"/*.dll
mkdir -p "$program/platforms" "$program/styles" "$program/translations"
cp /usr/share/qt6/translations/qtbase_pl.qm "$program/translations/"

# Without their symbols the DLLs take half the room (Debian's libstdc++ a tenth); the program's
# own backtraces need none of them.
copy_stripped() {
  cp "$1" "$2"
  x86_64-w64-mingw32-strip --strip-unneeded "$2"
}

# The DLLs that the program and the plugins load, and those they load in turn, from Qt's build and
# the MinGW-w64 runtime; Windows' own are left to Windows.
mingw_dlls=(/usr/lib/gcc/x86_64-w64-mingw32/*-posix /usr/x86_64-w64-mingw32/lib)
copy_dependencies() {
  local dll found
  for dll in $(x86_64-w64-mingw32-objdump -p "$1" | awk '/DLL Name:/ { print $3 }'); do
    [ -e "$program/$dll" ] && continue
    found=$(find "$prefix/bin" "${mingw_dlls[@]}" -maxdepth 1 -name "$dll" -print -quit)
    if [ -n "$found" ]; then
      copy_stripped "$found" "$program/$dll"
      copy_dependencies "$program/$dll"
    fi
  done
}
copy_stripped "$prefix/plugins/platforms/qwindows.dll" "$program/platforms/qwindows.dll"
copy_stripped "$prefix/plugins/styles/qwindowsvistastyle.dll" "$program/styles/qwindowsvistastyle.dll"
copy_stripped "$prefix/bin/qscintilla2_qt6.dll" "$program/qscintilla2_qt6.dll"
roots=("$program/platforms/qwindows.dll" "$program/styles/qwindowsvistastyle.dll" "$program/qscintilla2_qt6.dll")
[ $built = yes ] && roots+=("$program/vornik.exe")
for root in "${roots[@]}"; do
  copy_dependencies "$root"
done

if [ $built = no ]; then
  tail -n 30 "$build/vornik.log" >&2
  echo "vornik.exe is not built: the log is $build/vornik.log." >&2
  exit 1
fi
echo "$program"
