#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmarks and runs them all, then prints one table: each row Vornik's figure, its
# floor measured in the same run, the ratio, the goal, whether it is met (medians of repeated
# runs) and a note, e.g. why a goal cannot be met yet. The programs' own output goes to
# _build/bench/logs/. A benchmark program adds rows by printing them (bench/BenchRow.h) and by a
# line in the list below.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
scripts/configure.sh
bench=_build/bench
logs=$bench/logs
mkdir -p "$logs"
export LC_ALL=C.UTF-8

# Under Xvfb with openbox: the window manager must be running before the first window maps.
with_window_manager() {
  xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
    openbox >/dev/null 2>&1 &
    for _ in $(seq 100); do wmctrl -m >/dev/null 2>&1 && break; sleep 0.05; done
    "$@"; status=$?
    kill $! 2>/dev/null
    exit $status' sh "$@"
}

# name | program | how to run it (the program and its arguments follow)
runs=(
  "startup-offscreen|bench_startup|env QT_QPA_PLATFORM=offscreen"
  "startup-openbox|bench_startup|with_window_manager"
  "window|bench_window|env QT_QPA_PLATFORM=offscreen"
  "help|bench_help|with_window_manager"
  "compile|bench_compile|env QT_QPA_PLATFORM=offscreen"
  "debug|bench_debug|with_window_manager"
  "codepage|bench_codepage|env"
  "programtests|bench_programtests|env"
)
declare -A arguments=([startup-offscreen]=offscreen [startup-openbox]=Xvfb+openbox)

rows=$logs/rows.tsv
: >"$rows"
for run in "${runs[@]}"; do
  IFS='|' read -r name program runner <<<"$run"
  log=$logs/$name.log
  # bench_codepage needs Google Benchmark, the window benchmarks the tests' support library.
  if [ ! -x "$bench/$program" ]; then
    printf 'ROW\t%s: %s was not built\t-\t-\t-\t-\tnot run\t\n' "$name" "$program" >>"$rows"
    continue
  fi
  echo "running $name ..." >&2
  if ! $runner "$bench/$program" ${arguments[$name]-} >"$log" 2>&1; then
    printf 'ROW\t%s failed (see %s)\t-\t-\t-\t-\tfailed\t\n' "$name" "$log" >>"$rows"
    continue
  fi
  grep $'^ROW\t' "$log" >>"$rows" || printf 'ROW\t%s printed no rows (see %s)\t-\t-\t-\t-\t-\t\n' "$name" "$log" >>"$rows"
done

awk -F'\t' '
  BEGIN { header = "ROW\tWhat\tVornik\tFloor\tRatio\tGoal\tResult\tNote" }
  { line[NR] = $0 }
  END {
    n = split(header, cells, "\t")
    for (c = 2; c <= n; c++) width[c] = length(cells[c])
    for (r = 1; r <= NR; r++) {
      split(line[r], cells, "\t")
      for (c = 2; c <= n; c++) if (length(cells[c]) > width[c]) width[c] = length(cells[c])
    }
    print_row(header, n)
    for (c = 2; c <= n; c++) { s = ""; for (i = 0; i < width[c]; i++) s = s "-"; printf "%s%s", s, (c < n ? "  " : "\n") }
    for (r = 1; r <= NR; r++) print_row(line[r], n)
  }
  function print_row(text, n,   cells, c) {
    split(text, cells, "\t")
    for (c = 2; c <= n; c++) printf "%-" width[c] "s%s", cells[c], (c < n ? "  " : "\n")
  }' "$rows"
