#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Vornik needs, when any is missing: those for building and running,
# with --package also those that build its Debian package, with --tests those too and the
# ones the tests and benchmarks use, and with --windows those of the Windows build (which also
# needs Debian's source packages: a deb-src entry for the system's Debian mirror is added when
# apt has none).
set -euo pipefail

# Building and running: the compiler, Qt and QScintilla, Free Pascal with its source (the kit's
# graph unit), the X11 and C libraries that compiled programs link against, a terminal that shows
# Polish letters (xterm with xfonts-base), the debugger (gdb), fonts, Qt's Polish translations, and
# what registers the installed desktop entry's file type (update-desktop-database).
build_and_run=(
  g++ make cmake pkg-config
  qt6-base-dev qt6-translations-l10n libqscintilla2-qt6-dev
  fp-compiler-3.2.2 fp-units-rtl-3.2.2 fp-units-base-3.2.2 fp-units-fcl-3.2.2 fp-units-gfx-3.2.2 fpc-source-3.2.2
  binutils libc6-dev
  libx11-dev libxext-dev libxrandr-dev libxi-dev libxfixes-dev libxxf86vm-dev libxxf86dga-dev
  xterm xfonts-base gdb fonts-liberation fonts-dejavu-core desktop-file-utils
)
# The Debian package: dpkg-shlibdeps and dpkg-buildflags, and file, with which CPack finds the
# binaries.
package=(dpkg-dev file)
# Tests and benchmarks: a virtual display, a window manager, tools that drive and inspect it,
# screenshots, Google Benchmark, clang and its sanitizer and fuzzer runtime; the package's checks
# (lintian, and debootstrap for a fresh Debian to install it in).
tests=(
  xvfb xauth openbox xdotool wmctrl x11-utils imagemagick
  libbenchmark-dev clang libclang-rt-14-dev
  lintian debootstrap
)

# The Windows build: the MinGW-w64 cross compilers (posix threads, which Qt's std::thread needs),
# Wine to run the Windows compiler kit and the tests, NSIS for the installer, and what building
# Qt and QScintilla from Debian's sources takes (apt-get source unpacks with dpkg-source, Qt's
# cross build runs the host's moc, rcc and uic of the same version, and builds with Ninja).
windows=(
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  wine wine64 nsis zip
  ninja-build dpkg-dev qt6-base-dev-tools
)

packages=("${build_and_run[@]}")
case "${1-}" in
  "") ;;
  --package) packages+=("${package[@]}") ;;
  --tests) packages+=("${package[@]}" "${tests[@]}") ;;
  --windows) packages+=("${windows[@]}") ;;
  *) echo "usage: $0 [--package | --tests | --windows]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# The Windows build's Qt and QScintilla come from Debian's source packages of the same mirror.
sources_file=/etc/apt/sources.list.d/vornik-deb-src.sources
add_sources=
if [ "${1-}" = --windows ] && ! apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package:'; then
  add_sources=$("$(dirname "$0")"/debian-source-entries.sh)
  if [ -z "$add_sources" ]; then
    echo "No Debian archive found in apt's sources to take source packages from" >&2
    exit 1
  fi
fi
[ ${#missing[@]} -eq 0 ] && [ -z "$add_sources" ] && exit 0

# The commands, non-interactive throughout (CI runs this with no input). They are run as they
# stand, and printed as they stand for an administrator when this user cannot run them.
update=(env DEBIAN_FRONTEND=noninteractive apt-get update)
install=(env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}")

# What this user cannot run is printed for whoever may: `as` is "sudo " for a user that may use
# sudo, nothing for root where there is no sudo.
advise() {
  local as=$1 packages_line=$2
  if [ -n "$add_sources" ]; then
    echo "apt has no Debian source packages. Write $sources_file with:" >&2
    printf '%s\n' "$add_sources" | sed 's/^/  /' >&2
    [ ${#missing[@]} -eq 0 ] && echo "and run:  $as${update[*]}" >&2
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "$packages_line" >&2
    echo "  $as${update[*]} && $as${install[*]}" >&2
  fi
}

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
elif command -v sudo >/dev/null; then
  advise "sudo " "Some Debian packages are missing. Install them with (as a user that may use sudo):"
  exit 1
else
  # No sudo on this system: root alone can install, without it.
  advise "" "Some Debian packages are missing. An administrator must install them as root with:"
  exit 1
fi
if [ -n "$add_sources" ]; then
  echo "Adding Debian's source packages to apt: $sources_file"
  printf '%s\n' "$add_sources" | "${sudo[@]}" tee "$sources_file" >/dev/null
fi
"${sudo[@]}" "${update[@]}"
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" "${install[@]}"
fi
