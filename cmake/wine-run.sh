#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows program of the cross build under Wine, for the build's own steps (the Polish
# message file): wine-run.sh <Wine prefix> <folders of its DLLs, '|'-separated> <program> [args].
# The prefix is the build folder's own, made on first use; the user's ~/.wine is never touched.
set -eu
WINEPATH=$(printf '%s' "$2" | tr '|' ';')
export WINEPREFIX=$1 WINEPATH WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
shift 2
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1
exec wine "$@"
