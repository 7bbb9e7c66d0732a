# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Windows build's scripts: where the Windows builds of Qt, QScintilla and the
# compiler kit are kept, outside the clone and keyed by the versions of the sources they come from,
# so that a new Debian source version builds afresh and every clone shares one build.
windows_cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/vornik-windows
windows_jobs=${VORNIK_WINDOWS_JOBS:-$(nproc)}

# The newest version of a Debian source package that apt knows, the one apt-get source fetches.
debian_source_version() {
  local newest= version
  for version in $(apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ { print $2 }'); do
    if [ -z "$newest" ] || dpkg --compare-versions "$version" gt "$newest"; then newest=$version; fi
  done
  [ -n "$newest" ] || { echo "apt knows no source package $1 (run scripts/setup.sh --windows)" >&2; return 1; }
  echo "$newest"
}

# Runs a long step quietly, its output in a log that is shown, in its last lines, when it fails.
run_logged() {
  local log=$1; shift
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "Failed: $*  (the whole log: $log)" >&2
    return 1
  fi
}
