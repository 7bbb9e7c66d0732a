#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with a home, XDG folders and a temporary folder (TMPDIR) of its own, created
# fresh and removed afterwards, so that what a test or the tools under it write there (Qt's file
# dialog history, openbox's log, the work directory of a program that a test killed) never reaches
# the user's home or /tmp. A test that ends leaving anything in its temporary folder fails: it
# would have left it in /tmp.
set -uo pipefail

home=$(mktemp -d "${TMPDIR:-/tmp}/test-home-XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
# A test past its timeout is killed by SIGKILL with everything it started, this script included,
# and no trap runs then: a watcher in a session of its own removes the folder once this script has
# gone, whichever way it went.
setsid -f sh -c 'tail --pid="$1" -f /dev/null; rm -rf "$2"' sh $$ "$home" </dev/null >/dev/null 2>&1
mkdir -m 700 "$home/config" "$home/cache" "$home/data" "$home/state" "$home/runtime"
# The temporary folder is open to every user as /tmp is: a test may run a command as another.
chmod 711 "$home" && mkdir -m 1777 "$home/tmp" || exit 1
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" \
  XDG_DATA_HOME="$home/data" XDG_STATE_HOME="$home/state" XDG_RUNTIME_DIR="$home/runtime" \
  TMPDIR="$home/tmp"

"$@"
status=$?
left=$(cd "$home/tmp" && find . -mindepth 1 -maxdepth 1 | cut -c3- | sort)
if [ -n "$left" ]; then
  echo "The test left in its temporary folder (TMPDIR):" >&2
  sed 's/^/  /' <<<"$left" >&2
  [ "$status" -eq 0 ] && status=1
fi
exit "$status"
