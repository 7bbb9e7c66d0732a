#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Vornik's whole program folder (the executable, the compiler kit and its units, lib/; not
# the tests and benchmarks) and starts it; file arguments are opened as documents.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/configure.sh" --target vornik_program_folder
exec "$here/_build/program/vornik" "$@"
