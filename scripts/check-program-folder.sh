#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the program folder alone, as scripts/run.sh does on a fresh clone, in a build folder of
# its own (_build-check/), and compiles with its kit as F9 does: a wrong program must fail with a
# Polish message on its line, and a right one that uses the kit's own units must compile. No
# window is started. The jobs are one per processor unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=_build-check
rm -rf "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNIK_WERROR=ON >/dev/null
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target vornik_program_folder >/dev/null
program="$PWD/$build/program/"

# A work directory as start-up makes it: the driver and the compiler copied, and fpc.cfg as the
# program writes it (workdir/WorkDirectory.cpp, compilerConfigText).
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$program/fpc" "$program/ppcx64" "$work/"
printf -- '-Mtp\r\n-Rintel\r\n-Fu%slib/rtl/\r\n-Fu%slib/graph/\r\n-Favornikthreads,vornikturbo\r\n-gl\r\n-Ct\r\n-Sc\r\n' \
  "$program" "$program" >"$work/fpc.cfg"
if crtbegin="$(gcc -print-file-name=crtbegin.o 2>/dev/null)" && [ -f "$crtbegin" ]; then
  printf -- '-Fl%s/\r\n' "$(dirname "$crtbegin")" >>"$work/fpc.cfg"
fi
compile() {
  (cd "$work" && ./fpc -Fr"${program}lib/messages-pl.msg" "$1")
}

printf 'program wrong;\r\nbegin\r\n  x := MemAvail;\r\nend.\r\n' >"$work/wrong.pas"
if output="$(compile wrong.pas 2>&1)"; then
  echo "check-program-folder: a wrong program compiled:" >&2
  echo "$output" >&2
  exit 1
fi
if ! grep -q '^wrong.pas(3,3) Błąd: Nieznany identyfikator „x”$' <<<"$output"; then
  echo "check-program-folder: no Polish message for the wrong program:" >&2
  echo "$output" >&2
  exit 1
fi

printf 'program right;\r\nuses crt, graph;\r\nbegin\r\n  if MemAvail > 0 then writeln(MaxAvail);\r\nend.\r\n' >"$work/right.pas"
if ! output="$(compile right.pas 2>&1)" || [ ! -x "$work/right" ]; then
  echo "check-program-folder: a right program did not compile:" >&2
  echo "$output" >&2
  exit 1
fi
echo "check-program-folder: the program folder of $build/ compiles with Polish messages"
