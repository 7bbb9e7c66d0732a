#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints deb-src entries (deb822 form) for the Debian archives that apt's deb entries name, with
# the same URIs, suites, components and keys, so that source packages come from the mirror the
# binary ones come from. Other archives are left out: they may carry no sources. The argument
# names apt's folder (/etc/apt by default).
set -euo pipefail
shopt -s nullglob
apt=${1:-/etc/apt}
is_debian_archive='^[a-z+]+://[^ ]*/debian(-security)?/?$'

# One-line entries: deb [options] uri suite component...
for list in "$apt/sources.list" "$apt"/sources.list.d/*.list; do
  [ -f "$list" ] || continue
  while read -r type rest; do
    [ "$type" = deb ] || continue
    signed=
    if [[ $rest == \[* ]]; then
      options=${rest%%]*}; rest=${rest#*]}
      for option in ${options#[}; do
        case "$option" in signed-by=*) signed=${option#signed-by=} ;; esac
      done
    fi
    read -r uri suite components <<<"$rest"
    [[ $uri =~ $is_debian_archive ]] || continue
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n' "$uri" "$suite" "$components"
    [ -n "$signed" ] && printf 'Signed-By: %s\n' "$signed"
    printf '\n'
  done <"$list"
done

# deb822 entries: a paragraph a source, the fields taken as they stand.
for sources in "$apt"/sources.list.d/*.sources; do
  case "$sources" in */vornik-deb-src.sources) continue ;; esac
  awk -v pattern="$is_debian_archive" '
    function flush() {
      if (types ~ /(^| )deb( |$)/ && enabled != "no") {
        n = split(uris, list, " "); keep = ""
        for (i = 1; i <= n; i++) if (list[i] ~ pattern) keep = keep (keep ? " " : "") list[i]
        if (keep != "") {
          printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", keep, suites, components
          if (signed != "") printf "Signed-By: %s\n", signed
          printf "\n"
        }
      }
      types = uris = suites = components = signed = enabled = ""
    }
    /^[ \t]*#/ { next }
    /^[ \t]*$/ { flush(); next }
    {
      field = tolower($1); sub(/:$/, "", field); $1 = ""; sub(/^ +/, "")
      if (field == "types") types = $0
      else if (field == "uris") uris = $0
      else if (field == "suites") suites = $0
      else if (field == "components") components = $0
      else if (field == "signed-by") signed = $0
      else if (field == "enabled") enabled = tolower($0)
    }
    END { flush() }' "$sources"
done
