#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs as root inside a fresh Debian 12 (scripts/test-package.sh), with the package and the test's
# scripts in /vornik-test/: installs the package with apt-get and its dependencies, validates the
# desktop entry, lets a student's account use it (session.sh, under Xvfb with openbox), starts it
# once as root, purges the package and finds no file of it left.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin
cd /vornik-test
fail() { echo "FAILED: $*" >&2; exit 1; }
step() { echo "-- $*"; }

apt=(apt-get -y -q -o Dpkg::Use-Pty=0 --no-install-recommends)
step "apt-get update"
apt-get -q -o Dpkg::Use-Pty=0 update >apt-update.log 2>&1 || { cat apt-update.log; fail "apt-get update"; }
# The test's own tools first, so that what the package brings is the package's alone.
step "the test's tools"
"${apt[@]}" install xvfb xauth openbox wmctrl xdotool desktop-file-utils >tools.log 2>&1 ||
  { tail -n 30 tools.log; fail "installing the test's tools"; }
step "apt-get install ./vornik_*.deb"
"${apt[@]}" install ./vornik_*.deb >install.log 2>&1 || { tail -n 40 install.log; fail "installing the package"; }
echo "   $(grep -c '^Setting up ' install.log) packages set up"
dpkg -L vornik | sort >package-files.txt

step "desktop-file-validate"
# Hints pass, as they do for desktop-file-validate itself (the entry's two main categories put it
# under both Development and Education).
report=$(desktop-file-validate /usr/share/applications/vornik.desktop 2>&1) || fail "desktop-file-validate: $report"
! grep -qE '(error|warning): ' <<<"$report" || fail "desktop-file-validate: $report"
[ -z "$report" ] || echo "$report" | sed 's/^/   /'

step "a student uses Vornik"
useradd --create-home --shell /bin/bash uczen
student_home=/home/uczen
session=(xvfb-run -a -s "-screen 0 1024x768x24" bash /vornik-test/with-openbox.sh bash /vornik-test/session.sh)
setpriv --reuid=uczen --regid=uczen --init-groups \
  env -i HOME="$student_home" USER=uczen LOGNAME=uczen PATH=/usr/bin:/bin LANG=C.UTF-8 SHELL=/bin/bash \
  "${session[@]}" student || fail "the student's session"
[ ! -e /usr/lib/vornik/config.cfg ] || fail "config.cfg was written into /usr/lib/vornik/"
grep -q '^\[Window\]' "$student_home/.config/vornik/config.cfg" ||
  fail "no window placement in the student's ~/.config/vornik/config.cfg"
[ "$(stat -c %U "$student_home/.config/vornik/config.cfg")" = uczen ] || fail "config.cfg is not the student's"

step "root starts Vornik"
# Root may write the program folder, so its config.cfg lands there; the purge removes it.
mkdir -p /root/session
HOME=/root/session LANG=C.UTF-8 "${session[@]}" untitled || fail "root's session"
[ -f /usr/lib/vornik/config.cfg ] || fail "root's config.cfg is not beside the program"

step "apt-get purge vornik"
"${apt[@]}" purge vornik >purge.log 2>&1 || { tail -n 20 purge.log; fail "purging the package"; }
left=()
while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  # A folder that other packages share (/usr/share/man/pl/man1 ...) stays for them.
  if [ -d "$path" ] && [ ! -L "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1; then
    continue
  fi
  left+=("$path")
done <package-files.txt
[ ${#left[@]} -eq 0 ] || fail "left behind by the purge: ${left[*]}"
[ ! -e /usr/lib/vornik ] || fail "/usr/lib/vornik is still there"
dpkg-query -W -f='${Status}' vornik 2>/dev/null | grep -q 'not-installed' ||
  [ -z "$(dpkg-query -W -f='${Status}' vornik 2>/dev/null)" ] || fail "dpkg still knows vornik"
echo "-- all checks passed"
