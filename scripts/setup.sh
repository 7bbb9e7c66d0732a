#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Vornik needs, when any is missing: those for building and running,
# with --package also those that build its Debian package, and with --tests those too and the
# ones the tests and benchmarks use.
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

packages=("${build_and_run[@]}")
case "${1-}" in
  "") ;;
  --package) packages+=("${package[@]}") ;;
  --tests) packages+=("${package[@]}" "${tests[@]}") ;;
  *) echo "usage: $0 [--package | --tests]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# The two commands, non-interactive throughout (CI runs this with no input). They are run as
# they stand, and printed as they stand for an administrator when this user cannot run them.
update=(env DEBIAN_FRONTEND=noninteractive apt-get update)
install=(env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}")

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
elif command -v sudo >/dev/null; then
  echo "Some Debian packages are missing. Install them with (as a user that may use sudo):" >&2
  echo "  sudo ${update[*]} && sudo ${install[*]}" >&2
  exit 1
else
  # No sudo on this system: root alone can install, without it.
  echo "Some Debian packages are missing. An administrator must install them as root with:" >&2
  echo "  ${update[*]} && ${install[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" "${update[@]}"
"${sudo[@]}" "${install[@]}"
