#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on the current X display with openbox managing its windows, as on a desktop.
# Each test has a display of its own (tests/with-display.sh), so tests side by side never share a
# window manager.
set -uo pipefail

ready=$(mktemp -u)
# openbox runs its start-up command once it manages the display; a window mapped before that
# may never be framed.
openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
wm=$!
for _ in $(seq 200); do
  [ -e "$ready" ] && wmctrl -m >/dev/null 2>&1 && break
  sleep 0.05
done
if ! [ -e "$ready" ]; then
  echo "openbox did not take the display $DISPLAY" >&2
  kill "$wm" 2>/dev/null
  exit 1
fi
rm -f "$ready"

"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$status"
