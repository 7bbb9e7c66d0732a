#!/usr/bin/env bash
# Builds the benchmarks and runs them all, then prints one table: each row Vornik's figure, its
# floor measured in the same run, the ratio, the goal and whether it is met (medians of repeated
# runs). The programs' own output goes to _build/bench/logs/. A benchmark program adds rows by
# printing them (bench/BenchRow.h) and by a line in the list below.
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

# name | command
runs=(
  "startup-offscreen|env QT_QPA_PLATFORM=offscreen $bench/bench_startup offscreen"
  "startup-openbox|with_window_manager $bench/bench_startup Xvfb+openbox"
  "window|env QT_QPA_PLATFORM=offscreen $bench/bench_window"
  "codepage|$bench/bench_codepage"
)

rows=$logs/rows.tsv
: >"$rows"
for run in "${runs[@]}"; do
  name=${run%%|*}
  command=${run#*|}
  echo "running $name ..." >&2
  if ! eval "$command" >"$logs/$name.log" 2>&1; then
    printf 'ROW\t%s\t-\t-\t-\t-\tfailed (see %s)\n' "$name" "$logs/$name.log" >>"$rows"
    continue
  fi
  grep $'^ROW\t' "$logs/$name.log" >>"$rows" || true
done

awk -F'\t' '
  BEGIN { header = "ROW\tWhat\tVornik\tFloor\tRatio\tGoal\tResult" }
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
