#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in _build-asan/ (the
# CMake preset "asan") and runs every test there; any sanitizer report fails its test. The jobs
# are one per processor unless CMAKE_BUILD_PARALLEL_LEVEL and CTEST_PARALLEL_LEVEL say otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
cmake --preset asan >/dev/null
cmake --build --preset asan --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
ctest --preset asan --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
