#!/usr/bin/env bash
# Builds Vornik and its compiler kit (not the tests and benchmarks) and starts it; file arguments
# are opened as documents.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/configure.sh" --target vornik vornik_compiler_kit
exec "$here/_build/program/vornik" "$@"
