# SPDX-License-Identifier: GPL-3.0-or-later
# The compiler kit of the Windows program folder, from the Free Pascal kit that
# scripts/build-windows-kit.sh built for win64 (VORNIK_WINDOWS_KIT names its folder).
#
# vornik_windows_compiler_kit(<program folder>) adds the target vornik_compiler_kit (built by
# default): fpc.exe and ppcx64.exe beside the program, the kit's lib/rtl/ and lib/graph/, and the
# kit's own unit vornikturbo (lib/vornikturbo.pas) compiled for win64 by this machine's Free
# Pascal into lib/rtl/. Windows programs start their threads without a helper unit, so the
# Linux kit's vornikthreads has no place here.

set(VORNIK_WINDOWS_KIT "" CACHE PATH "The Free Pascal kit for win64 (scripts/build-windows-kit.sh)")

function(vornik_windows_compiler_kit program_dir)
  if(NOT EXISTS "${VORNIK_WINDOWS_KIT}/ppcx64.exe")
    message(FATAL_ERROR "VORNIK_WINDOWS_KIT names no Free Pascal kit for win64: scripts/package-windows.sh builds one")
  endif()
  find_program(VORNIK_FPC fpc REQUIRED)
  set(kit ${VORNIK_WINDOWS_KIT})
  set(rtl_dir ${program_dir}/lib/rtl)
  file(GLOB_RECURSE kit_files CONFIGURE_DEPENDS ${kit}/*)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/windows-kit.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${kit} ${program_dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${kit_files} VERBATIM)

  set(source ${PROJECT_SOURCE_DIR}/lib/vornikturbo.pas)
  # -n: no fpc.cfg of this machine takes part; the win64 units are the kit's.
  add_custom_command(OUTPUT ${rtl_dir}/vornikturbo.ppu ${rtl_dir}/vornikturbo.o
    COMMAND ${CMAKE_COMMAND} -E make_directory ${rtl_dir}
    COMMAND ${VORNIK_FPC} -n -Twin64 -Px86_64 -Fu${kit}/lib/rtl -FU${rtl_dir} ${source}
    DEPENDS ${source} ${stamp} VERBATIM)
  add_custom_target(vornik_compiler_kit ALL DEPENDS ${stamp} ${rtl_dir}/vornikturbo.ppu)
endfunction()
