#!/bin/sh
# Runs a command on the current X display with openbox managing its windows; xvfb-run starts it
# on a display of its own, so that tests running side by side do not share a window manager.
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
tries=0
until wmctrl -m >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
        echo "openbox did not start" >&2
        kill "$wm" 2>/dev/null
        exit 1
    fi
    sleep 0.1
done
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$status"
