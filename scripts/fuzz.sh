#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang in _build-fuzz/ and runs each for the given seconds
# (default 60), at most FUZZ_JOBS (default 4) at once. New inputs go to _build-fuzz/corpus/<name>/,
# the committed seeds in fuzz/corpus/<name>/ are only read; a finding is written to
# _build-fuzz/findings/ and makes the script fail. Names given after the seconds pick targets.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
scripts/setup.sh --tests
cmake -S . -B _build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORNIK_FUZZ=ON -DVORNIK_WERROR=ON -DBUILD_TESTING=OFF -DVORNIK_BENCHMARKS=OFF >/dev/null
cmake --build _build-fuzz --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target vornik_fuzzers

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in fuzz/fuzz_*.cpp; do
    name=${source#fuzz/fuzz_}
    targets+=("${name%.cpp}")
  done
fi

# The settings file target writes a file for every input: memory-backed files keep it fast.
if [ -z "${TMPDIR-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
mkdir -p _build-fuzz/findings _build-fuzz/logs
run() {
  local name=$1
  mkdir -p "_build-fuzz/corpus/$name"
  "_build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="_build-fuzz/findings/$name-" \
    "_build-fuzz/corpus/$name" "fuzz/corpus/$name" >"_build-fuzz/logs/$name.log" 2>&1
}
export -f run
export seconds
failed=0
printf '%s\n' "${targets[@]}" | xargs -P "${FUZZ_JOBS:-4}" -I{} bash -c 'run {} && echo "{}: no finding" || { echo "{}: FINDING, see _build-fuzz/logs/{}.log" >&2; exit 1; }' || failed=1
exit $failed
