# SPDX-License-Identifier: GPL-3.0-or-later
# Build step: links every file matched by GLOBS (comma-separated, relative to UNIT_ROOT) into
# DESTINATION. A pattern that matches nothing, or two files of one name, stop the build: the
# kit would compile programs against a partial or ambiguous set of units.
cmake_minimum_required(VERSION 3.25)

foreach(required UNIT_ROOT GLOBS DESTINATION)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "LinkUnitFiles.cmake needs -D${required}=")
  endif()
endforeach()

string(REPLACE "," ";" globs "${GLOBS}")
file(MAKE_DIRECTORY ${DESTINATION})
set(linked)
foreach(glob IN LISTS globs)
  file(GLOB files LIST_DIRECTORIES false ${UNIT_ROOT}/${glob})
  if(NOT files)
    message(FATAL_ERROR "No unit files match ${UNIT_ROOT}/${glob}")
  endif()
  foreach(file IN LISTS files)
    get_filename_component(name ${file} NAME)
    if(name IN_LIST linked)
      message(FATAL_ERROR "Two unit files are named ${name} (the second is ${file})")
    endif()
    list(APPEND linked ${name})
    file(CREATE_LINK ${file} ${DESTINATION}/${name} SYMBOLIC)
  endforeach()
endforeach()
