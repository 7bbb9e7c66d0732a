#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Windows compiler kit of a program folder under Wine (default
# _build-windows/program/): its own fpc.exe and ppcx64.exe compile a Polish program that runs and
# prints its letters in code page 852, put a wrong program's error on its line, and compile
# programs of crt, graph, dos and the kit's vornikturbo. Wine gets a prefix of its own in a
# temporary folder that is removed at the end; the user's ~/.wine is never touched.
set -euo pipefail
program=$(cd "${1:-$(dirname "$0")/../../_build-windows/program}" && pwd)
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# fpc.cfg comes with the Windows port: the folders are named here, no configuration read.
compile() {
  (cd "$work" && wine "$program/fpc.exe" -n -Fu"$program/lib/rtl" -Fu"$program/lib/graph" "$@")
}

polish='Zażółć gęślą jaźń'
printf "program zadanie;\nbegin\n  writeln('%s');\nend.\n" "$polish" | iconv -f UTF-8 -t CP852 >"$work/zadanie.pas"
if compile zadanie.pas >"$work/zadanie.log" 2>&1 && [ -f "$work/zadanie.exe" ]; then
  expected=$(printf '%s\r\n' "$polish" | iconv -f UTF-8 -t CP852 | od -An -tx1)
  printed=$( (cd "$work" && wine ./zadanie.exe) | od -An -tx1)
  [ "$printed" = "$expected" ] || fail "zadanie.exe printed$printed, not$expected"
else
  fail "the Polish program did not compile: $(cat "$work/zadanie.log")"
fi

printf "program zly;\nbegin\n  writeln(x);\nend.\n" >"$work/zly.pas"
if compile zly.pas >"$work/zly.log" 2>&1; then
  fail "the wrong program compiled"
fi
grep -q '^zly.pas(3,11) Error: Identifier not found "x"' "$work/zly.log" ||
  fail "no error on line 3 of the wrong program: $(cat "$work/zly.log")"

# crt writes through the console, which a pipe is not: that program is compiled, not run here.
cat >"$work/ekran.pas" <<'PAS'
program ekran;
uses crt, graph;
var
  driver, mode: smallint;
begin
  driver := Detect;
  mode := 0;
  InitGraph(driver, mode, '');
  OutTextXY(10, 10, 'Koło');
  ReadKey;
  CloseGraph;
end.
PAS
compile ekran.pas >"$work/ekran.log" 2>&1 && [ -f "$work/ekran.exe" ] ||
  fail "crt and graph did not compile: $(cat "$work/ekran.log")"

# What Turbo Pascal programs call and Free Pascal lacks: MemAvail counts down from 640 KiB.
cat >"$work/jednostki.pas" <<'PAS'
program jednostki;
uses dos, sysutils, strutils, math;
var
  year, month, day, weekDay: word;
begin
  GetDate(year, month, day, weekDay);
  writeln(ReverseString('ok'), ' ', Power(2, 3):0:0, ' ', MemAvail > 600 * 1024, ' ', year > 2000);
end.
PAS
if compile -Favornikturbo jednostki.pas >"$work/jednostki.log" 2>&1; then
  printed=$( (cd "$work" && wine ./jednostki.exe) | tr -d '\r')
  [ "$printed" = "ko 8 TRUE TRUE" ] || fail "the units program printed \"$printed\", not \"ko 8 TRUE TRUE\""
else
  fail "dos, sysutils and vornikturbo did not compile: $(cat "$work/jednostki.log")"
fi

[ $failures -eq 0 ] && echo "The Windows kit compiles and runs Polish programs under Wine."
exit $((failures > 0))
