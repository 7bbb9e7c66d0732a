# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package of the install under /usr, built by CPack's DEB generator (scripts/package.sh):
# its dependencies are what dpkg-shlibdeps finds in the binaries, the Free Pascal packages that hold
# what the compiler kit links to, at the very version the kit's own units were compiled against,
# and what the program runs.
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "The package installs under /usr: configure with -DCMAKE_INSTALL_PREFIX=/usr")
endif()
find_program(VORNIK_DPKG_QUERY dpkg-query REQUIRED)

# The packages that hold path ("pkg:arch", several for a shared folder), as "pkg (= version)".
function(vornik_owning_packages path result)
  execute_process(COMMAND ${VORNIK_DPKG_QUERY} -S ${path}
    OUTPUT_VARIABLE found RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "No Debian package holds ${path}: ${error}")
  endif()
  # "fp-units-rtl-3.2.2:amd64: /usr/lib/...", or "a, b: /usr/..." for a folder of several packages.
  string(REPLACE "\n" ";" lines "${found}")
  set(dependencies)
  foreach(line IN LISTS lines)
    if(line MATCHES "^diversion ")
      continue()
    endif()
    string(REGEX REPLACE ": /.*$" "" owners "${line}")
    string(REPLACE ", " ";" owners "${owners}")
    foreach(owner IN LISTS owners)
      execute_process(COMMAND ${VORNIK_DPKG_QUERY} -W -f=\${Version} ${owner}
        OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      string(REGEX REPLACE ":.*$" "" name "${owner}")
      list(APPEND dependencies "${name} (= ${version})")
    endforeach()
  endforeach()
  set(${result} ${dependencies} PARENT_SCOPE)
endfunction()

set(kit_dependencies)
foreach(path IN LISTS VORNIK_COMPILER_KIT_SYSTEM_PATHS)
  vornik_owning_packages(${path} owners)
  list(APPEND kit_dependencies ${owners})
endforeach()
list(REMOVE_DUPLICATES kit_dependencies)
list(SORT kit_dependencies)

set(run_dependencies
  # Ctrl+F9's terminal: xterm first, any other terminal emulator will do.
  "xterm | x-terminal-emulator"
  # DejaVu Sans Mono for the console look of the xterm Vornik picks; a Courier New of the same metrics.
  fonts-dejavu-core fonts-liberation
  # Qt's own buttons and dialogs in Polish.
  qt6-translations-l10n
  # What the compiler links every program with, and what programs of the graph unit link with.
  libc6-dev
  libx11-dev libxext-dev libxrandr-dev libxi-dev libxfixes-dev libxxf86vm-dev libxxf86dga-dev
  # The debugger of F7, F8 and the other stepping keys.
  gdb
)
list(APPEND kit_dependencies ${run_dependencies})
list(JOIN kit_dependencies ", " depends)

set(VORNIK_PACKAGE_MAINTAINER "Vornik maintainers <maintainers@users.noreply.c-seed-6b53d976.example>"
  CACHE STRING "The Maintainer field of the Debian package")

set(VORNIK_PROGRAM_FOLDER ${CMAKE_INSTALL_PREFIX}/${VORNIK_INSTALL_DIR})
set(control ${CMAKE_CURRENT_BINARY_DIR}/control)
file(MAKE_DIRECTORY ${control})
configure_file(${PROJECT_SOURCE_DIR}/packaging/postrm.in ${control}/postrm @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# As Debian strips: without the compiler's notes (install(TARGETS) strips only the symbols). This
# directory's rules run after the program folder's.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}${VORNIK_PROGRAM_FOLDER}/vornik\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vornik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VORNIK_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and build shell for Pascal programs, in Polish")
set(CPACK_PACKAGE_DESCRIPTION
"Vornik is a small, fast editor for Pascal programs with a Polish interface,
made for school lessons. Programs are written in up to 50 tabs that share one
editor; F9 compiles the active one with the Free Pascal compiler and puts the
caret on the first error, and Ctrl+F9 runs the program in a terminal.

Documents are kept in code page 852, as in DOS-era Pascal courses; UTF-8 files
open as UTF-8. The compiler kit uses Debian's Free Pascal 3.2.2 and adds a
graph unit for graphics programs.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VORNIK_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${depends})
# xterm's own bitmap fonts, for a $TERMINAL xterm without a font of its own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xfonts-base)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${control}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The install rules see the final prefix and put the files under DESTDIR: links are computed for
# /usr, and nothing registers the staged desktop entry on the building machine.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR})
include(CPack)
