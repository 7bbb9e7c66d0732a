# SPDX-License-Identifier: GPL-3.0-or-later
# Gathers the outside compiler kit into the program folder from the system's Free Pascal.
#
# vornik_compiler_kit(<program folder>) adds the target vornik_compiler_kit (part of vornik_program_folder):
#   fpc, the native compiler     copies of the system's driver and of the compiler it runs
#   lib/rtl/                     links to every file of the unit folders rtl, rtl-console,
#                                rtl-objpas and rtl-extra, and the kit's own unit vornikthreads
#                                (lib/vornikthreads.pas), which fpc.cfg loads into every program
#   lib/graph/                   a graph unit built from the installed source's ptcgraph with the
#                                kit's own part spliced in (lib/graph/: Detect, the code page 852
#                                font, the window's size, place and title, its keys as standard
#                                input), and links to the units it needs (ptc, hermes, x11,
#                                opengl, syncobjs)
# Nothing of the Free Pascal source is kept in this repository: it is read where Debian's
# fpc-source package installed it. scripts/setup.sh installs every package named here.
# The function sets VORNIK_COMPILER_KIT_PROGRAMS to the paths of fpc and the native compiler,
# VORNIK_COMPILER_KIT_SYSTEM_PROGRAMS to the system's files that they copy (an install links to
# them), and VORNIK_COMPILER_KIT_SYSTEM_PATHS to those and the unit folders the kit links to (the
# package depends on the packages that hold them).

set(VORNIK_KIT_SCRIPTS ${CMAKE_CURRENT_LIST_DIR})

function(vornik_fpc_info option result)
  execute_process(COMMAND ${VORNIK_FPC_DRIVER} ${option}
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${result} ${value} PARENT_SCOPE)
endfunction()

# Links the files matched by globs (relative to units) into destination at build time. The set of
# links follows the set of files in each folder, so the step depends on the folders.
function(vornik_link_units stamp units destination globs)
  set(folders)
  foreach(glob IN LISTS globs)
    get_filename_component(folder ${units}/${glob} DIRECTORY)
    list(APPEND folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  list(JOIN globs "," joined)
  get_filename_component(stamp_dir ${stamp} DIRECTORY)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stamp_dir}
    COMMAND ${CMAKE_COMMAND} -DUNIT_ROOT=${units} -DGLOBS=${joined} -DDESTINATION=${destination}
            -P ${VORNIK_KIT_SCRIPTS}/LinkUnitFiles.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${VORNIK_KIT_SCRIPTS}/LinkUnitFiles.cmake ${folders} VERBATIM)
endfunction()

function(vornik_compiler_kit program_dir)
  set(hint "run scripts/setup.sh to install Free Pascal and its source")
  find_program(VORNIK_FPC fpc)
  if(NOT VORNIK_FPC)
    message(FATAL_ERROR "The Free Pascal driver fpc is not on PATH: ${hint}")
  endif()
  # The driver is reached through alternatives links; the kit holds the file itself.
  file(REAL_PATH ${VORNIK_FPC} VORNIK_FPC_DRIVER)
  vornik_fpc_info(-iV version)
  vornik_fpc_info(-iTP cpu)
  vornik_fpc_info(-iTO os)
  if(cpu STREQUAL "x86_64")
    set(native_name ppcx64)
  elseif(cpu STREQUAL "i386")
    set(native_name ppc386)
  else()
    message(FATAL_ERROR "No compiler kit for the processor ${cpu}")
  endif()
  find_program(VORNIK_FPC_NATIVE ${native_name})
  if(NOT VORNIK_FPC_NATIVE)
    message(FATAL_ERROR "The Free Pascal compiler ${native_name} is not on PATH: ${hint}")
  endif()
  file(REAL_PATH ${VORNIK_FPC_NATIVE} native_compiler)
  get_filename_component(native_dir ${native_compiler} DIRECTORY)

  set(target_dir ${cpu}-${os})
  find_path(VORNIK_FPC_UNITS NAMES rtl/system.ppu
    PATHS ${native_dir}/units/${target_dir}
          /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/fpc/${version}/units/${target_dir}
          /usr/lib/fpc/${version}/units/${target_dir}
          /usr/local/lib/fpc/${version}/units/${target_dir}
    NO_DEFAULT_PATH NO_CACHE)
  if(NOT VORNIK_FPC_UNITS)
    message(FATAL_ERROR "The Free Pascal ${version} units for ${target_dir} are missing: ${hint}")
  endif()
  set(ptcgraph_relative packages/graph/src/ptcgraph/ptcgraph.pp)
  find_path(VORNIK_FPC_SOURCE NAMES ${ptcgraph_relative}
    PATHS $ENV{FPCDIR} /usr/share/fpcsrc/${version} /usr/local/share/fpcsrc/${version}
    NO_DEFAULT_PATH NO_CACHE)
  if(NOT VORNIK_FPC_SOURCE)
    message(FATAL_ERROR "The Free Pascal ${version} source is missing: ${hint}")
  endif()
  # The graph tests read the font the unit starts from.
  set(VORNIK_FPC_SOURCE_DIR ${VORNIK_FPC_SOURCE} CACHE INTERNAL "The Free Pascal source the kit is built from")
  file(REAL_PATH ${VORNIK_FPC_UNITS} units)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/compiler-kit)
  set(rtl_dir ${program_dir}/lib/rtl)
  set(graph_dir ${program_dir}/lib/graph)
  # Every folder that a build step writes into exists from configure time on, and each step
  # makes its own folder too: no step depends on another having run first under a parallel build.
  file(MAKE_DIRECTORY ${work} ${program_dir} ${rtl_dir} ${graph_dir})

  # cmake -E copy keeps the file's mode, so both copies stay executable.
  add_custom_command(OUTPUT ${program_dir}/fpc
    COMMAND ${CMAKE_COMMAND} -E copy ${VORNIK_FPC_DRIVER} ${program_dir}/fpc
    DEPENDS ${VORNIK_FPC_DRIVER} VERBATIM)
  add_custom_command(OUTPUT ${program_dir}/${native_name}
    COMMAND ${CMAKE_COMMAND} -E copy ${native_compiler} ${program_dir}/${native_name}
    DEPENDS ${native_compiler} VERBATIM)

  set(rtl_folders rtl rtl-console rtl-objpas rtl-extra)
  list(TRANSFORM rtl_folders APPEND /* OUTPUT_VARIABLE rtl_globs)
  vornik_link_units(${work}/rtl-links.stamp ${units} ${rtl_dir} "${rtl_globs}")
  set(graph_globs ptc/* hermes/* x11/* opengl/* fcl-base/syncobjs.*)
  vornik_link_units(${work}/graph-links.stamp ${units} ${graph_dir} "${graph_globs}")

  # The graph unit: ptcgraph renamed and joined to the kit's own part, compiled against the
  # system's own unit folders.
  set(graph_source ${work}/graph.pp)
  set(graph_include ${VORNIK_FPC_SOURCE}/packages/graph/src/inc)
  file(GLOB graph_includes CONFIGURE_DEPENDS ${graph_include}/*.inc)
  # graph.inc is written beside it as graphcommon.inc, which the compiler finds there first.
  set(graph_common ${work}/graphcommon.inc)
  add_custom_command(OUTPUT ${graph_source} ${graph_common}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${VORNIK_FPC_SOURCE}/${ptcgraph_relative} -DOUTPUT=${graph_source}
            -DCOMMON_INPUT=${graph_include}/graph.inc -DCOMMON_OUTPUT=${graph_common}
            -P ${VORNIK_KIT_SCRIPTS}/MakeGraphSource.cmake
    DEPENDS ${VORNIK_KIT_SCRIPTS}/MakeGraphSource.cmake ${VORNIK_FPC_SOURCE}/${ptcgraph_relative}
            ${graph_include}/graph.inc
    VERBATIM)
  set(graph_units rtl rtl-extra ptc hermes x11 opengl fcl-base)
  list(TRANSFORM graph_units PREPEND -Fu${units}/)
  # The kit's own part of the unit: the include spliced into it and the units it uses, compiled
  # along with it into the same folder.
  set(own_graph ${PROJECT_SOURCE_DIR}/lib/graph)
  file(GLOB own_graph_sources CONFIGURE_DEPENDS ${own_graph}/*.pas ${own_graph}/*.inc)
  # -n: no fpc.cfg of this machine takes part; every folder is named here. -Ur, as for every unit
  # of the kit (Debian's are built so too): a release unit is never built again from a source of
  # its name that a compile finds, such as a graph.pas beside a program in a shared folder.
  # The kit's own units built before are removed first: built with -Ur, they would be taken as
  # they are, however their sources changed.
  set(own_graph_built)
  foreach(source IN LISTS own_graph_sources)
    if(source MATCHES "\\.pas$")
      get_filename_component(unit_name ${source} NAME_WE)
      list(APPEND own_graph_built ${graph_dir}/${unit_name}.ppu ${graph_dir}/${unit_name}.o)
    endif()
  endforeach()
  add_custom_command(OUTPUT ${graph_dir}/graph.ppu ${graph_dir}/graph.o
    COMMAND ${CMAKE_COMMAND} -E make_directory ${graph_dir}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${own_graph_built}
    COMMAND ${VORNIK_FPC_DRIVER} -n -Ur -O2 -Fi${own_graph} -Fi${graph_include} -Fu${own_graph} ${graph_units}
            -FU${graph_dir} ${graph_source}
    DEPENDS ${graph_source} ${graph_common} ${graph_includes} ${own_graph_sources} ${VORNIK_FPC_DRIVER} ${native_compiler}
    WORKING_DIRECTORY ${work} VERBATIM)

  # The unit that starts thread support first in every program. It holds no code, so the
  # compiler writes only its .ppu.
  set(threads_source ${PROJECT_SOURCE_DIR}/lib/vornikthreads.pas)
  add_custom_command(OUTPUT ${rtl_dir}/vornikthreads.ppu
    COMMAND ${CMAKE_COMMAND} -E make_directory ${rtl_dir}
    COMMAND ${VORNIK_FPC_DRIVER} -n -Ur -Fu${units}/rtl -FU${rtl_dir} ${threads_source}
    DEPENDS ${threads_source} ${VORNIK_FPC_DRIVER} ${native_compiler} VERBATIM)

  set(VORNIK_COMPILER_KIT_PROGRAMS ${program_dir}/fpc ${program_dir}/${native_name} PARENT_SCOPE)
  set(VORNIK_COMPILER_KIT_SYSTEM_PROGRAMS ${VORNIK_FPC_DRIVER} ${native_compiler} PARENT_SCOPE)
  set(system_paths ${VORNIK_FPC_DRIVER} ${native_compiler})
  foreach(glob IN LISTS rtl_globs graph_globs)
    get_filename_component(folder ${units}/${glob} DIRECTORY)
    list(APPEND system_paths ${folder})
  endforeach()
  list(REMOVE_DUPLICATES system_paths)
  set(VORNIK_COMPILER_KIT_SYSTEM_PATHS ${system_paths} PARENT_SCOPE)
  # For kit units built elsewhere (cmake/CompilerKitUnits.cmake).
  set(VORNIK_COMPILER_KIT_DRIVER ${VORNIK_FPC_DRIVER} PARENT_SCOPE)
  set(VORNIK_COMPILER_KIT_NATIVE ${native_compiler} PARENT_SCOPE)
  set(VORNIK_COMPILER_KIT_UNITS ${units} PARENT_SCOPE)
  add_custom_target(vornik_compiler_kit DEPENDS
    ${program_dir}/fpc ${program_dir}/${native_name}
    ${work}/rtl-links.stamp ${work}/graph-links.stamp ${graph_dir}/graph.ppu
    ${rtl_dir}/vornikthreads.ppu)
endfunction()
