# SPDX-License-Identifier: GPL-3.0-or-later
# Install-step helper: vornik_install_link(<target> <link>) makes <link>, a path of the installed
# tree without DESTDIR, a symbolic link to <target>, a file outside the installation (the system's
# compiler and units). The link is relative when both lie under one top-level folder (a package's
# /usr/lib/vornik/fpc -> ../../bin/...), as Debian wants, and absolute otherwise (~/.local -> /usr).
function(vornik_install_link target link)
  string(REGEX MATCH "^/[^/]+" link_top "${link}")
  string(REGEX MATCH "^/[^/]+" target_top "${target}")
  get_filename_component(folder "${link}" DIRECTORY)
  if(link_top STREQUAL target_top)
    file(RELATIVE_PATH value "${folder}" "${target}")
  else()
    set(value "${target}")
  endif()
  set(staged "$ENV{DESTDIR}${link}")
  message(STATUS "Installing: ${staged} -> ${value}")
  file(MAKE_DIRECTORY "$ENV{DESTDIR}${folder}")
  # A file left by an earlier install (a copy) gives way to the link.
  if(EXISTS "${staged}" OR IS_SYMLINK "${staged}")
    file(REMOVE "${staged}")
  endif()
  file(CREATE_LINK "${value}" "${staged}" SYMBOLIC)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${link}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
