#!/usr/bin/env bash
# Installs the Debian packages Vornik needs to build, test and run, when any is missing.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  qt6-base-dev qt6-translations-l10n libqscintilla2-qt6-dev libbenchmark-dev
  fp-compiler-3.2.2 fp-units-rtl-3.2.2 fp-units-base-3.2.2 fp-units-fcl-3.2.2 fp-units-gfx-3.2.2 fpc-source-3.2.2
  binutils
  libx11-dev libxext-dev libxrandr-dev libxi-dev libxfixes-dev libxxf86vm-dev libxxf86dga-dev
  xvfb xauth openbox xdotool xterm imagemagick desktop-file-utils fonts-liberation fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
else
  echo "These Debian packages are missing and cannot be installed without root: ${missing[*]}" >&2
  exit 1
fi
"${sudo[@]}" apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
