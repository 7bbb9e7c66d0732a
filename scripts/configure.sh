#!/usr/bin/env bash
# Set-up shared by both README commands: packages, then configure and build into _build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B _build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build _build --parallel "$(nproc)"
