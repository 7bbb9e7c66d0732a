#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every test of _build/ (further arguments go to ctest) and fails when the run left anything
# new in the temporary folders, in the user's home or in the folder where ctest runs the tests,
# listing it. The names are compared before and after: the entries of /tmp, /var/tmp and
# /dev/shm (and the X servers' sockets in /tmp/.X11-unix), every file and folder of the home but
# this clone, its build folders and the trees that the machine's own tools change, and the
# entries of _build/tests.
#
# On a machine that other runs share, what they make meanwhile shows up too. --private-tmp runs
# the tests with a /tmp of their own, empty at the start, and a network of their own, so that the
# X servers' display numbers meet no other run's (root only: a mount and a network namespace).
set -uo pipefail
self=$(readlink -f "$0")
cd "$(dirname "$self")/.."

if [ "${1-}" = --private-tmp ]; then
  shift
  exec unshare --mount --net sh -c \
    'ip link set lo up && mount -t tmpfs -o mode=1777 tmpfs /tmp && exec "$0" "$@"' "$self" "$@"
fi

source=$(pwd -P)
build=$source/_build
home=$(cd "$HOME" && pwd -P)

# What changes without any test: the shell tools' job folders, Java's performance data,
# systemd's private folders, the X servers' socket folder (its sockets count), this script's own
# files; in the home the tool chains and the assistant's own state.
tmp_ignored='^/tmp/(bash_jobs\.|bash_tool_|hsperfdata_|systemd-private-|\.X11-unix$|check-test-leftovers\.)'
home_ignored='^/(\.cargo|\.rustup|\.pyenv|\.npm|\.claude)(/|$)'

snapshot() {
  {
    find /tmp /tmp/.X11-unix /var/tmp /dev/shm -mindepth 1 -maxdepth 1 2>/dev/null | grep -Ev "$tmp_ignored"
    # The home's names relative to it; this clone and its build folders may lie inside.
    find "$home" -mindepth 1 \( -path "$source" -o -path "$build" -o -path "$build-*" \) -prune -o -print 2>/dev/null |
      sed "s|^$home||" | grep -Ev "$home_ignored" | sed "s|^|~|"
    find "$build/tests" -mindepth 1 -maxdepth 1 2>/dev/null | sed "s|^$build/|_build/|"
  } | LC_ALL=C sort -u
}

if [ ! -d "$build/tests" ]; then
  echo "no tests in $build: run scripts/configure.sh first" >&2
  exit 2
fi
before=$(mktemp /tmp/check-test-leftovers.XXXXXX) || exit 2
after=$(mktemp /tmp/check-test-leftovers.XXXXXX) || exit 2
trap 'rm -f "$before" "$after"' EXIT

snapshot >"$before"
ctest --test-dir "$build" --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}" "$@"
tests=$?
snapshot >"$after"

left=$(LC_ALL=C comm -13 "$before" "$after")
if [ -n "$left" ]; then
  echo "The tests left behind:" >&2
  sed 's/^/  /' <<<"$left" >&2
  exit 1
fi
echo "The tests left nothing behind in the temporary folders, $HOME or $build/tests."
exit "$tests"
