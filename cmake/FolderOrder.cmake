# SPDX-License-Identifier: GPL-3.0-or-later
# vornik_folder_order(target): the target builds only once every source of the layered folders
# keeps the folder order (cmake/CheckFolderOrder.cmake), checked again whenever a source changes.
include(${CMAKE_CURRENT_LIST_DIR}/FolderLayers.cmake)

function(vornik_folder_order target)
  set(globs "")
  foreach(folder IN LISTS VORNIK_FOLDERS)
    list(APPEND globs ${PROJECT_SOURCE_DIR}/${folder}/*.h ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  endforeach()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${globs})
  set(stamp ${CMAKE_BINARY_DIR}/folder-order.stamp)
  set(script ${PROJECT_SOURCE_DIR}/cmake/CheckFolderOrder.cmake)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp} -P ${script}
    DEPENDS ${script} ${PROJECT_SOURCE_DIR}/cmake/FolderLayers.cmake ${sources}
    COMMENT "Checking the folder order of the includes")
  add_custom_target(vornik_folder_order DEPENDS ${stamp})
  add_dependencies(${target} vornik_folder_order)
endfunction()
