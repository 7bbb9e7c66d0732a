#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the tests need too, builds everything and runs every test (one per processor at a
# time unless CTEST_PARALLEL_LEVEL says otherwise).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
scripts/configure.sh
ctest --test-dir _build --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
