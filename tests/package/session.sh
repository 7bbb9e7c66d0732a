#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A session with the installed Vornik on an X display with openbox (in-debian.sh). "student": starts
# `vornik hello.pas`, compiles it with F9, runs it with Ctrl+F9 in the xterm that Vornik picks and
# finds its Polish output there, closes the window; then compiles a program of the graph unit.
# "untitled": starts `vornik` and closes it.
set -euo pipefail
cd "$HOME"
fail() { echo "FAILED: $*" >&2; [ -f vornik.log ] && cat vornik.log >&2; exit 1; }

# Waits up to 30 s for a visible window that xdotool search finds with the arguments given.
find_window() {
  local found
  for _ in $(seq 300); do
    found=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1 || true)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
# Waits up to 60 s for a command to succeed.
wait_for() {
  for _ in $(seq 600); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
press() {
  xdotool windowactivate --sync "$1" key --clearmodifiers "$2"
}
# Closes Vornik as the window manager's close box does, and waits for it to end.
close_vornik() {
  local window=$1 pid=$2
  for _ in $(seq 20); do
    kill -0 "$pid" 2>/dev/null || break
    press "$window" alt+F4 || true
    sleep 0.5
  done
  wait "$pid" || fail "Vornik ended with status $?"
}

if [ "${1-}" = untitled ]; then
  vornik >vornik.log 2>&1 &
  pid=$!
  window=$(find_window --name '^Vornik - Bez tytułu$') || fail "no Vornik window"
  close_vornik "$window" "$pid"
  exit 0
fi

# Documents are code page 852; the greeting has every Polish letter.
greeting='Zażółć gęślą jaźń. ZAŻÓŁĆ GĘŚLĄ JAŹŃ.'
printf "program hello;\r\nbegin\r\n  writeln('%s');\r\nend.\r\n" "$greeting" | iconv -f UTF-8 -t CP852 >hello.pas
# The xterm that Vornik starts records what it showed (Xt reads $XENVIRONMENT's resources). Any
# class: x-terminal-emulator is lxterm, which runs xterm as UXTerm under a UTF-8 locale.
printf '*logging: true\n*logFile: %s/xterm.log\n' "$HOME" >xterm-resources
export XENVIRONMENT=$HOME/xterm-resources

echo "   vornik hello.pas"
vornik hello.pas >vornik.log 2>&1 &
pid=$!
window=$(find_window --name '^Vornik - ') || fail "no Vornik window"
[ "$(xdotool getwindowname "$window")" = "Vornik - hello.pas" ] || fail "title $(xdotool getwindowname "$window")"

echo "   F9"
press "$window" F9
wait_for test -x hello || fail "F9 made no executable hello"
./hello >hello.out
iconv -f CP852 -t UTF-8 hello.out | grep -qF "$greeting" || fail "hello does not greet"

echo "   Ctrl+F9"
press "$window" ctrl+F9
terminal=$(find_window --class xterm) || fail "Ctrl+F9 opened no xterm"
wait_for grep -qsF "$greeting" xterm.log || fail "the xterm did not show the Polish greeting: $(cat xterm.log 2>/dev/null)"
# Enter ends the wait that holds the terminal open.
press "$terminal" Return
wait_for bash -c "! xdotool search --onlyvisible --class xterm >/dev/null 2>&1" || fail "the xterm stayed open"

close_vornik "$window" "$pid"
[ -f .config/vornik/config.cfg ] || fail "no ~/.config/vornik/config.cfg"

echo "   vornik grafika.pas, F9"
printf "program grafika;\r\nuses graph;\r\nvar gd, gm: integer;\r\nbegin\r\n  gd := VGA; gm := VGAHi;\r\n  InitGraph(gd, gm, '');\r\n  Circle(320, 240, 100);\r\n  CloseGraph;\r\nend.\r\n" >grafika.pas
vornik grafika.pas >vornik.log 2>&1 &
pid=$!
window=$(find_window --name '^Vornik - .*grafika') || fail "no Vornik window for grafika.pas"
press "$window" F9
wait_for test -x grafika || fail "F9 made no executable grafika"
close_vornik "$window" "$pid"
echo "   the student's session passed"
