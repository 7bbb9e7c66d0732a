#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Debian package as an administrator meets it. It builds the package from a clean clone
# of the current commit with the README's command (scripts/package.sh), runs lintian on it (no
# error, and every tag that remains is one the README explains), and then, in a fresh Debian 12
# made with debootstrap from the package registry this machine uses, runs tests/package/in-debian.sh:
# apt-get installs the package with its dependencies, a student's account starts Vornik under Xvfb,
# compiles and runs, and apt-get purge leaves no file of the package behind.
#
# It needs root (debootstrap, chroot, and a mount namespace of its own for /proc and /dev). What it
# downloads is kept under _build-package/: the bare Debian (debian12-minbase.tar.gz) and the
# downloaded packages (apt-archives/), so that a later run fetches only the package lists.
set -euo pipefail
cd "$(dirname "$0")/.."
here=$(pwd)
work=$here/_build-package
if [ "$(id -u)" -ne 0 ]; then
  echo "$0 needs root: it makes a Debian 12 of its own with debootstrap and chroot" >&2
  exit 1
fi
scripts/setup.sh --tests
mkdir -p "$work"

echo "== building the package from a clean clone of $(git rev-parse --short HEAD)"
clone=$work/clean-clone
rm -rf "$clone"
git clone --quiet --no-hardlinks "$here" "$clone"
deb=$("$clone/scripts/package.sh" | tail -n 1)
deb=$clone/$deb
echo "$deb"

echo "== lintian"
# It leaves scratch files behind: they go to a folder of their own, removed after.
scratch=$(mktemp -d "$work/lintian.XXXXXX")
lintian_status=0
report=$(TMPDIR=$scratch lintian --pedantic --display-info "$deb" 2>&1) || lintian_status=$?
rm -rf "$scratch"
report=$(grep -v '^running with root privileges' <<<"$report" || true)
echo "${report:-(nothing to report)}"
if grep -q '^E:' <<<"$report"; then
  echo "lintian reports errors" >&2
  exit 1
elif [ "$lintian_status" -ne 0 ]; then
  echo "lintian failed (status $lintian_status)" >&2
  exit 1
fi
# The README explains every tag, in its section on lintian.
explained=$(sed -n '/^### What lintian says/,/^#/p' README.md)
while read -r _ _ tag _; do
  [ -n "$tag" ] || continue
  if ! grep -qE "\`$tag[\` ]" <<<"$explained"; then
    echo "lintian reports $tag, which the README does not explain" >&2
    exit 1
  fi
done < <(grep -E '^[WIPX]:' <<<"$report")

echo "== a fresh Debian 12"
# The registry: the first Debian archive of this machine's apt sources.
sources=/etc/apt/sources.list.d/debian.sources
if [ -f "$sources" ]; then
  mirror=$(awk '/^URIs:/ { print $2; exit }' "$sources")
else
  sources=/etc/apt/sources.list
  mirror=$(awk '$1 == "deb" && $2 !~ /security/ { print ($2 ~ /^\[/ ? $3 : $2); exit }' "$sources")
fi
mirror=${mirror:-http://deb.debian.org/debian}
base=$work/debian12-minbase.tar.gz
if [ ! -f "$base" ]; then
  fresh=$work/debootstrap
  rm -rf --one-file-system "$fresh"
  echo "debootstrap --variant=minbase bookworm from $mirror (once; kept in $base)"
  debootstrap --variant=minbase bookworm "$fresh" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log" >&2; exit 1; }
  tar -C "$fresh" -czf "$base.part" .
  mv "$base.part" "$base"
  rm -rf --one-file-system "$fresh"
fi

root=$work/debian12
rm -rf --one-file-system "$root"
mkdir -p "$root" "$work/apt-archives"
tar -C "$root" -xzf "$base"
cp "$sources" "$root/etc/apt/sources.list.d/"
[ "$sources" = /etc/apt/sources.list ] || rm -f "$root/etc/apt/sources.list"
for keyring in /usr/share/keyrings/debian-archive-*.gpg; do
  cp -n "$keyring" "$root/usr/share/keyrings/" 2>/dev/null || true
done
cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root/vornik-test"
cp "$deb" tests/package/in-debian.sh tests/package/session.sh tests/with-openbox.sh "$root/vornik-test/"

# Packages downloaded before come in as second names of the same files, and new ones go out so.
archives=$work/apt-archives
find "$archives" -maxdepth 1 -name '*.deb' -exec ln -f -t "$root/var/cache/apt/archives/" {} +

status=0
# /proc, /sys and /dev exist only in this mount namespace: they end with it, and the removal of the
# tree below never reaches the machine's own. A process left in the tree is ended before.
unshare --mount --propagation private bash -uc '
  root=$1
  mount -t proc proc "$root/proc" && mount -t sysfs sysfs "$root/sys" && mount --rbind /dev "$root/dev" || exit 1
  chroot "$root" /bin/bash /vornik-test/in-debian.sh
  status=$?
  for process in /proc/[0-9]*; do
    [ "$(readlink "$process/root")" = "$root" ] && kill -KILL "${process#/proc/}" 2>/dev/null
  done
  exit $status
' unshare "$root" || status=$?

find "$root/var/cache/apt/archives" -maxdepth 1 -name '*.deb' -exec ln -f -t "$archives/" {} +
rm -rf --one-file-system "$root"
if [ "$status" -ne 0 ]; then
  echo "the package test in Debian 12 failed" >&2
  exit "$status"
fi
echo "== the package installs, runs and purges cleanly"
