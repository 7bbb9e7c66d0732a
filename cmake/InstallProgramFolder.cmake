# SPDX-License-Identifier: GPL-3.0-or-later
# Install rules for the program folder: PREFIX/VORNIK_INSTALL_DIR receives the executable, the
# compiler kit's programs as links to the system's files that the build copied (kit_programs and
# system_programs name them in the same order), and everything the built folder's lib/ holds.
function(vornik_install_program_folder program_dir kit_programs system_programs)
  install(TARGETS vornik RUNTIME DESTINATION ${VORNIK_INSTALL_DIR})
  set(pairs)
  foreach(program system IN ZIP_LISTS kit_programs system_programs)
    get_filename_component(name ${program} NAME)
    list(APPEND pairs "${name}=${system}")
  endforeach()
  file(REAL_PATH ${CMAKE_BINARY_DIR} build_tree)
  file(REAL_PATH ${CMAKE_SOURCE_DIR} source_tree)
  install(CODE "
    set(VORNIK_LIB_SOURCE \"${program_dir}/lib\")
    set(VORNIK_LIB_DESTINATION \"${VORNIK_INSTALL_DIR}/lib\")
    set(VORNIK_PROGRAM_DESTINATION \"${VORNIK_INSTALL_DIR}\")
    set(VORNIK_SYSTEM_PROGRAMS \"${pairs}\")
    set(VORNIK_TREES \"${build_tree};${source_tree}\")
    include(\"${CMAKE_CURRENT_FUNCTION_LIST_DIR}/InstallLibFolder.cmake\")")
endfunction()
