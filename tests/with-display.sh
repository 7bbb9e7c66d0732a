#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on an X server of its own (Xvfb, 1024 x 768) and ends the server afterwards,
# waiting until it has gone with its socket. The server picks a free display number itself
# (-displayfd), so tests side by side never race for one.
set -uo pipefail

number=$(mktemp) || exit 1
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$number" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$number"' EXIT
# The number arrives, a line, once the server accepts connections.
for _ in $(seq 400); do
  [ "$(tail -c 1 "$number")" = "" ] && [ -s "$number" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if ! [ -s "$number" ]; then
  echo "Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=:$(cat "$number")
"$@"
