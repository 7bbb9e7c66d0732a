#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with a home and XDG folders of its own, created fresh and removed afterwards, so
# that what a test or the tools under it write there (Qt's file dialog history, openbox's log)
# never reaches the user's home.
set -uo pipefail

home=$(mktemp -d "${TMPDIR:-/tmp}/test-home-XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/config" "$home/cache" "$home/data" "$home/state" "$home/runtime"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
  XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" XDG_RUNTIME_DIR="$home/runtime"

"$@"
