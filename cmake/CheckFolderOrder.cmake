# SPDX-License-Identifier: GPL-3.0-or-later
# A source may include only from its own folder and the folders it builds on
# (cmake/FolderLayers.cmake). Run as
#   cmake -DSOURCE_DIR=<top> -DSTAMP=<file> -P CheckFolderOrder.cmake
# it fails naming every include against that order, and touches STAMP when there is none.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/FolderLayers.cmake)

set(wrong "")
foreach(folder IN LISTS VORNIK_FOLDERS)
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([a-z]+)/.*$" "\\1" used "${line}")
      if(used IN_LIST VORNIK_FOLDERS AND NOT used STREQUAL folder AND NOT used IN_LIST VORNIK_BELOW_${folder})
        string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" header "${line}")
        if(VORNIK_BELOW_${folder})
          string(REPLACE ";" "/, " allowed "${VORNIK_BELOW_${folder}}/")
        else()
          set(allowed "nothing")
        endif()
        string(APPEND wrong "\n  ${source} includes ${header}, but ${folder}/ builds on ${allowed} alone")
      endif()
    endforeach()
  endforeach()
endforeach()

if(wrong)
  message(FATAL_ERROR "Includes against the folder order (README, Layout):${wrong}")
endif()
file(TOUCH ${STAMP})
