#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Free Pascal's compiler kit for 64-bit Windows from Debian's installed Free Pascal source
# (fpc-source) with the system's own compiler, which targets win64 with its internal assembler
# and linker, into the cache (scripts/windows-cache.sh), and prints the kit's folder:
#   fpc.exe, ppcx64.exe   the driver and the compiler, both Windows programs
#   lib/rtl/              the units of rtl, rtl-console (crt), rtl-objpas and rtl-extra for win64
#   lib/graph/            Free Pascal's graph unit for Windows, with wincrt and winmouse
# A kit whose stamp exists is reused.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/windows-cache.sh"

fpc=${VORNIK_FPC:-fpc}
version=$("$fpc" -iV)
source=/usr/share/fpcsrc/$version
[ -d "$source/rtl/win64" ] || { echo "The Free Pascal $version source is missing: run scripts/setup.sh" >&2; exit 1; }
source_version=$(dpkg-query -W -f '${Version}' "fpc-source-$version")
compiler=$("$fpc" -PB)
# Debian installs the compiler beside its message files and this machine's units.
compiler_home=$(dirname "$(readlink -f "$compiler")")
host_units=$compiler_home/units/$("$fpc" -iTP)-$("$fpc" -iTO)
[ -d "$host_units/rtl" ] || { echo "No Free Pascal units for this machine in $host_units" >&2; exit 1; }
cache=$windows_cache_root/fpc-$source_version
kit=$cache/kit
target=x86_64-win64

if [ -f "$cache/kit.stamp" ]; then echo "$kit"; exit 0; fi

work=$cache/build
log=$cache/kit.log
rm -rf "$work" "$kit" "$log"
mkdir -p "$work" "$kit/lib/rtl" "$kit/lib/graph"
echo "Building the Free Pascal $version kit for Windows (log: $log)" >&2
cp -a "$source" "$work/src"
src=$work/src

# Debian's source keeps the makefile templates: fpcmake makes the makefiles. The list of the
# processor's include files, which only tells make what to rebuild, is not in it.
run_logged "$log" sh -c "cd '$src/rtl' && fpcmake -Tall -r -q && cd '$src/compiler' && fpcmake -Tall -r -q"
[ -f "$src/rtl/x86_64/makefile.cpu" ] || echo "CPUINCNAMES=" >"$src/rtl/x86_64/makefile.cpu"
run_logged "$log" nice make -C "$src/rtl" all OS_TARGET=win64 CPU_TARGET=x86_64 FPC="$compiler"

# The compiler's message texts are generated from the message file, which Debian installs with
# the compiler rather than in the source; the generator runs here, so it is built for this machine.
mkdir -p "$src/compiler/msg" "$work/host"
cp "$compiler_home/msg/errore.msg" "$src/compiler/msg/"
run_logged "$log" "$compiler" -n -Fu"$host_units/rtl" -FU"$work/host" -FE"$work/host" "$src/compiler/utils/msg2inc.pp"
run_logged "$log" sh -c "cd '$src/compiler' && '$work/host/msg2inc' msg/errore.msg msg msg"
run_logged "$log" nice make -C "$src/compiler" all OS_TARGET=win64 CPU_TARGET=x86_64 FPC="$compiler"

# The packages build with their own fpmake programs, which run here. Each finds the packages it
# depends on in the source tree (-sp), and the RTL, built by make, where a Package.fpc marks it.
mkdir -p "$work/units/$target/rtl"
cp "$src/rtl/units/$target/"* "$work/units/$target/rtl/"
touch "$work/units/$target/rtl/Package.fpc"
for package in rtl-extra rtl-objpas rtl-console hermes opengl fcl-base ptc graph; do
  mkdir -p "$work/host/$package"
  run_logged "$log" "$compiler" -n -Fu"$host_units/*" -FU"$work/host/$package" -FE"$src/packages/$package" \
    "$src/packages/$package/fpmake.pp"
  run_logged "$log" sh -c "cd '$src/packages/$package' && nice ./fpmake build -n --os=win64 --cpu=x86_64 \
    -r '$compiler' -UG '$work' -sp '$src/packages' -T '$windows_jobs'"
done

cp "$src/compiler/ppcx64.exe" "$src/compiler/utils/fpc.exe" "$kit/"
cp "$src/rtl/units/$target/"* "$kit/lib/rtl/"
for package in rtl-extra rtl-objpas rtl-console; do
  cp "$src/packages/$package/units/$target/"* "$kit/lib/rtl/"
done
for unit in graph wincrt winmouse; do
  cp "$src/packages/graph/units/$target/$unit".{ppu,o} "$kit/lib/graph/"
done
rm -rf "$work"
touch "$cache/kit.stamp"
echo "$kit"
