#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt and QScintilla for 64-bit Windows from Debian's own source packages, with the MinGW-w64
# cross compilers, into the cache (scripts/windows-cache.sh), and prints the folder they are
# installed in. Only what Vornik needs of Qt is built: Core, Gui, Widgets, PrintSupport (which
# QScintilla needs), Test, and the Windows platform and style plugins; no OpenGL, networking, SQL
# or D-Bus. A build whose stamp exists is reused. VORNIK_WINDOWS_JOBS sets the parallel jobs (one
# per processor by default).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/windows-cache.sh"

qt_version=$(debian_source_version qt6-base)
qsci_version=$(debian_source_version qscintilla2)
cache=$windows_cache_root/$qt_version-$qsci_version
prefix=$cache/windows
mkdir -p "$cache"

fetch_source() {  # package version folder
  local unpacked
  [ -d "$cache/src/$3" ] && return 0
  rm -rf "$cache/src/download"
  mkdir -p "$cache/src/download"
  (cd "$cache/src/download" && run_logged "$cache/source.log" apt-get source "$1=$2")
  unpacked=$(find "$cache/src/download" -mindepth 1 -maxdepth 1 -type d)
  mv "$unpacked" "$cache/src/$3"
  rm -rf "$cache/src/download"
}

build_qt() {
  local build=$cache/build/qt log=$cache/qt.log
  fetch_source qt6-base "$qt_version" qt6-base
  rm -rf "$build" "$log"
  echo "Building Qt $qt_version for Windows (log: $log)" >&2
  # The host's own moc, rcc and uic of the same version do the code generation (the toolchain
  # file names them). Debian's source leaves out the tablet headers (wintab): tablets are off.
  run_logged "$log" cmake -S "$cache/src/qt6-base" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_xml=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_tabletevent=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_doubleconversion=OFF
  run_logged "$log" nice cmake --build "$build" --parallel "$windows_jobs"
  run_logged "$log" cmake --install "$build"
  # The sources come again from the mirror if ever needed: the cache keeps the build alone.
  rm -rf "$build" "$cache/src/qt6-base"
  touch "$cache/qt.stamp"
}

build_qscintilla() {
  local build=$cache/build/qscintilla log=$cache/qscintilla.log
  fetch_source qscintilla2 "$qsci_version" qscintilla2
  rm -rf "$build" "$log"
  echo "Building QScintilla $qsci_version for Windows (log: $log)" >&2
  run_logged "$log" cmake -S "$here/../cmake/qscintilla-windows" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/../cmake/mingw-w64-x86_64.cmake" \
    -DVORNIK_WINDOWS_PREFIXES="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQSCINTILLA_SOURCE="$cache/src/qscintilla2"
  run_logged "$log" nice cmake --build "$build" --parallel "$windows_jobs"
  run_logged "$log" cmake --install "$build"
  rm -rf "$build" "$cache/src/qscintilla2"
  touch "$cache/qscintilla.stamp"
}

[ -f "$cache/qt.stamp" ] || build_qt
[ -f "$cache/qscintilla.stamp" ] || build_qscintilla
rmdir "$cache/build" "$cache/src" 2>/dev/null || true
echo "$prefix"
