#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Windows program of a program folder under Wine (default _build-windows/program/), as
# a user drives it, on a display of its own with openbox (xvfb-run, tests/with-openbox.sh): it
# opens "Vornik - Bez tytułu"; a second Vornik beside it leaves its work directory alone, and
# once it is killed, the next start offers to restore its unsaved tab; no work directory stays
# behind once every Vornik has closed; F9 on a wrong program puts the Polish message in the pane and the
# caret on the error; F9 on a right one writes zadanie.exe, which runs under Wine and prints its
# Polish letters in code page 852; the debugging items say that this build has no debugger. The
# program folder is copied first, since Vornik writes its config.cfg there. Wine gets a prefix of its own in a temporary folder that is
# removed at the end; the user's ~/.wine is never touched. VORNIK_WINDOWS_SHOTS names a folder
# for the screenshots of each step.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(cd "${1:-$here/../../_build-windows/program}" && pwd)

if [ -z "${VORNIK_WINDOWS_DISPLAY:-}" ]; then
  exec env VORNIK_WINDOWS_DISPLAY=1 xvfb-run -a -s "-screen 0 1024x768x24" "$here/../with-openbox.sh" "$0" "$program"
fi

work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1
mkdir "$work/zadania"
cp -r "$program" "$work/program"
program=$work/program
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
shot() { [ -n "${VORNIK_WINDOWS_SHOTS:-}" ] && import -window root "$VORNIK_WINDOWS_SHOTS/$1.png" || true; }

# Starts Vornik with the arguments given and waits for its window, whose id it leaves in window
# (and the process's in vornik).
window=
mainWindows() { xdotool search --name '^Vornik - ' 2>/dev/null || true; }
start() {
  local before
  before=$(mainWindows)
  (cd "$work/zadania" && exec wine "$program/vornik.exe" "$@") >>"$work/vornik.log" 2>&1 &
  vornik=$!
  window=
  for _ in $(seq 120); do
    window=$(mainWindows | grep -vxF "${before:-none}" | head -n 1) && [ -n "$window" ] && break
    sleep 0.5
  done
  [ -n "$window" ] || return 1
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  sleep 1
}

# Closes the window as a user does and waits for the program's end.
finish() {
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool key alt+F4
  for _ in $(seq 60); do
    kill -0 "$vornik" 2>/dev/null || return 0
    sleep 0.5
  done
  fail "Vornik did not end when its window was closed"
  kill "$vornik" 2>/dev/null || true
}

# F9, then the time the compiler takes under Wine: until no compiler runs for a second.
compile() {
  xdotool key F9
  sleep 2
  for _ in $(seq 60); do
    pgrep -f 'ppcx64\.exe' >/dev/null || break
    sleep 0.5
  done
  sleep 1
}

# A click at a point of the window, from its left and bottom edges.
clickFromBottom() {
  eval "$(xdotool getwindowgeometry --shell "$window")"
  xdotool mousemove $((X + $1)) $((Y + HEIGHT - $2)) click 1
  sleep 0.3
}

# Copies the output pane's text to the end of the document and saves it, for a look at both.
appendPaneAndSave() {
  clickFromBottom 200 40
  xdotool key ctrl+a ctrl+c
  clickFromBottom 400 300
  xdotool key ctrl+End Return ctrl+v ctrl+s
  sleep 2
}

if start; then
  title=$(xdotool getwindowname "$window")
  [ "$title" = "Vornik - Bez tytułu" ] || fail "the window is titled \"$title\", not \"Vornik - Bez tytułu\""
  shot start
  finish
else
  fail "Vornik opened no window: $(tail -n 5 "$work/vornik.log")"
fi

# A dialog of Vornik's own, named "Vornik" alone, within the time given; its id in dialog.
dialog=
waitForDialog() {
  dialog=
  for _ in $(seq $(($1 * 2))); do
    dialog=$(xdotool search --name '^Vornik$' 2>/dev/null | head -n 1) && [ -n "$dialog" ] && return 0
    sleep 0.5
  done
  return 1
}

# The work directory's lock: a Vornik that runs keeps its unsaved tab from the next one, and one
# that is killed leaves it to be restored.
if start; then
  first=$vornik
  xdotool type 'program odzysk; begin end.'
  sleep 3
  if start; then
    ! waitForDialog 5 || fail "a second Vornik offered to restore the tab of one that runs"
    finish
  else
    fail "a second Vornik opened no window"
  fi
  kill -9 "$first"
  wait "$first" 2>/dev/null || true
  vornik= window=
  (cd "$work/zadania" && exec wine "$program/vornik.exe") >>"$work/vornik.log" 2>&1 &
  vornik=$!
  if waitForDialog 60; then
    shot recovery
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    xdotool key Return
    window=$(for _ in $(seq 60); do mainWindows | grep . && break; sleep 0.5; done | head -n 1)
    [ -n "$window" ] || fail "no window after the tab was restored"
    # The restored tab has unsaved changes: the question at the close is answered "Nie".
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xdotool key alt+F4
    question=$(for _ in $(seq 20); do xdotool search --name '^Zapisywanie' 2>/dev/null | grep . && break; sleep 0.5; done | head -n 1)
    if [ -n "$question" ]; then
      shot restored-tab
      xdotool windowactivate --sync "$question" 2>/dev/null || true
      xdotool key alt+n
    else
      fail "the restored tab was not asked about at the close: it held no unsaved text"
    fi
    for _ in $(seq 60); do kill -0 "$vornik" 2>/dev/null || break; sleep 0.5; done
  else
    fail "the start after a kill offered no recovery"
  fi
  ! kill -0 "$vornik" 2>/dev/null || { fail "Vornik did not end after the restored tab"; kill "$vornik"; }
else
  fail "Vornik opened no window"
fi

# The caret goes just past the error's column, line 3, column 11, as on Linux: a letter typed
# there and saved shows where. The pane's text is copied into the document too, and saved with it
# in the document's code page, 852 (which has no „”).
printf "program zly;\nbegin\n  writeln(x);\nend.\n" >"$work/zadania/zly.pas"
if start zly.pas; then
  compile
  shot wrong-program
  xdotool type Q
  appendPaneAndSave
  saved=$(iconv -c -f CP852 -t UTF-8 "$work/zadania/zly.pas")
  grep -qx '  writeln(xQ);' <<<"$saved" || fail "the caret was not past the error (line 3, column 11): $saved"
  grep -q '^zly.pas(3,11) Błąd: Nieznany identyfikator .x.$' <<<"$saved" ||
    fail "the pane does not say the error in Polish: $saved"
  finish
else
  fail "Vornik opened no window for zly.pas"
fi

polish='Zażółć gęślą jaźń'
printf "program zadanie;\nbegin\n  writeln('%s');\nend.\n" "$polish" | iconv -f UTF-8 -t CP852 >"$work/zadania/zadanie.pas"
if start zadanie.pas; then
  compile
  shot right-program
  if [ -f "$work/zadania/zadanie.exe" ]; then
    expected=$(printf '%s\r\n' "$polish" | iconv -f UTF-8 -t CP852 | od -An -tx1)
    printed=$( (cd "$work/zadania" && wine ./zadanie.exe) | od -An -tx1)
    [ "$printed" = "$expected" ] || fail "zadanie.exe printed$printed, not$expected"
  else
    fail "F9 wrote no zadanie.exe"
  fi
  xdotool key F7
  sleep 2
  shot debugger
  appendPaneAndSave
  iconv -c -f CP852 -t UTF-8 "$work/zadania/zadanie.pas" | grep -qx 'Nie można debugować: ta wersja Vornika nie ma debuggera.' ||
    fail "F7 did not say that this build has no debugger: $(iconv -c -f CP852 -t UTF-8 "$work/zadania/zadanie.pas")"
  finish
else
  fail "Vornik opened no window for zadanie.pas"
fi

# Every Vornik ended by its window's close removed its work directory and lock, and the restored
# session's work directory went once its tab was taken.
left=$(find "$WINEPREFIX/drive_c/users" -maxdepth 5 -name 'vornik-*' 2>/dev/null)
[ -z "$left" ] || fail "work directories were left behind: $left"

[ $failures -eq 0 ] && echo "Vornik for Windows starts, compiles and puts the caret on errors under Wine."
exit $((failures > 0))
