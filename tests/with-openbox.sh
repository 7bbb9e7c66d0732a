#!/usr/bin/env bash
# Runs a command on the current X display with openbox managing its windows, as on a desktop.
set -uo pipefail

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# openbox has taken the display once it answers as the window manager.
for _ in $(seq 200); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.05
done
if ! wmctrl -m >/dev/null 2>&1; then
  echo "openbox did not take the display $DISPLAY" >&2
  kill "$wm" 2>/dev/null
  exit 1
fi

"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$status"
