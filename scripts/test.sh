#!/usr/bin/env bash
# Builds Vornik and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/configure.sh
ctest --test-dir _build --output-on-failure --parallel "$(nproc)" "$@"
