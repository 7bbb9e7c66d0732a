#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package _build-package/vornik_<version>_<arch>.deb from a Release build of its
# own in _build-package/, with Debian's build flags (hardening included), and prints its path. The
# jobs are one per processor unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --package
build=_build-package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DVORNIK_PACKAGE=ON \
  -DBUILD_TESTING=OFF -DVORNIK_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
rm -f "$build"/vornik_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$build"/vornik_*.deb
