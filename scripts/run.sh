#!/usr/bin/env bash
# Builds Vornik and starts it; file arguments are opened as documents.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/configure.sh"
exec "$here/_build/program/vornik" "$@"
