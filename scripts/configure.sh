#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds into _build/, shared by scripts/run.sh and scripts/test.sh; arguments go
# to the build (e.g. --target vornik). Installing the packages comes first, in the calling script.
# The jobs are one per processor unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B _build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNIK_WERROR=ON >/dev/null
cmake --build _build --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "$@"
