# SPDX-License-Identifier: GPL-3.0-or-later
# Install step: copies the built program folder's lib/ (VORNIK_LIB_SOURCE) to VORNIK_LIB_DESTINATION
# under the prefix, whatever it holds. A link that ends outside the build and source folders (the
# system's unit files) is installed as a link to that file (vornik_install_link); every other file,
# reached through a link or not, is installed as a copy, so that the installed folder outlives the
# build folder. VORNIK_SYSTEM_PROGRAMS pairs names in the program folder with the system's files
# that the build copied there (name=file): they are installed as links too.
foreach(required VORNIK_LIB_SOURCE VORNIK_LIB_DESTINATION VORNIK_PROGRAM_DESTINATION VORNIK_TREES)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "InstallLibFolder.cmake needs ${required}")
  endif()
endforeach()
include("${CMAKE_CURRENT_LIST_DIR}/InstallLink.cmake")

foreach(pair IN LISTS VORNIK_SYSTEM_PROGRAMS)
  string(REGEX REPLACE "=.*" "" name "${pair}")
  string(REGEX REPLACE "^[^=]*=" "" file "${pair}")
  vornik_install_link("${file}" "${CMAKE_INSTALL_PREFIX}/${VORNIK_PROGRAM_DESTINATION}/${name}")
endforeach()

function(vornik_within_trees path result)
  foreach(tree IN LISTS VORNIK_TREES)
    cmake_path(IS_PREFIX tree "${path}" NORMALIZE inside)
    if(inside)
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

set(destination "${CMAKE_INSTALL_PREFIX}/${VORNIK_LIB_DESTINATION}")
file(GLOB_RECURSE entries LIST_DIRECTORIES false RELATIVE "${VORNIK_LIB_SOURCE}" "${VORNIK_LIB_SOURCE}/*")
list(SORT entries)
foreach(entry IN LISTS entries)
  set(from "${VORNIK_LIB_SOURCE}/${entry}")
  set(to "$ENV{DESTDIR}${destination}/${entry}")
  get_filename_component(folder "${destination}/${entry}" DIRECTORY)
  get_filename_component(name "${entry}" NAME)
  if(IS_SYMLINK "${from}")
    file(REAL_PATH "${from}" target)
    if(NOT EXISTS "${target}" OR IS_DIRECTORY "${target}")
      message(FATAL_ERROR "${from} does not lead to a file")
    endif()
    vornik_within_trees("${target}" inside)
    if(NOT inside)
      vornik_install_link("${target}" "${destination}/${entry}")
      continue()
    endif()
    set(from "${target}")
  endif()
  # A link left by an earlier install would have the copy written through it into the system's file.
  if(IS_SYMLINK "${to}")
    file(REMOVE "${to}")
  endif()
  file(INSTALL DESTINATION "${folder}" TYPE FILE FILES "${from}" RENAME "${name}")
endforeach()
