# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings on our own targets only; as errors in the developers' and CI's builds
# (scripts/configure.sh, the presets), not in a build a user or a distribution makes.
option(VORNIK_WERROR "Treat warnings in Vornik's own code as errors" OFF)
function(vornik_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(VORNIK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
