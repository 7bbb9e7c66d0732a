# SPDX-License-Identifier: GPL-3.0-or-later
# The kit's units of Turbo Pascal compatibility, and what the C runtime's folder is, both beside
# the kit that cmake/CompilerKit.cmake gathers.
#
# vornik_compiler_kit_units(<program folder>) adds the target vornik_compiler_kit_units (part of
# vornik_program_folder): lib/rtl/vornikturbo.ppu from lib/vornikturbo.pas (MemAvail and MaxAvail), which
# fpc.cfg loads into every program after vornikthreads, built as a release unit (-Ur) like every
# unit of the kit, so that a vornikturbo.pas beside a program never takes its place. It needs VORNIK_COMPILER_KIT_DRIVER,
# _NATIVE and _UNITS from vornik_compiler_kit.
#
# vornik_c_runtime_folder(<variable>) sets the variable to the folder of the C compiler's
# crtbegin.o (gcc -print-file-name), where the linker finds crtbegin.o and crtend.o for programs
# that link the C library; empty when there is no gcc.

function(vornik_compiler_kit_units program_dir)
  set(rtl_dir ${program_dir}/lib/rtl)
  set(source ${PROJECT_SOURCE_DIR}/lib/vornikturbo.pas)
  add_custom_command(OUTPUT ${rtl_dir}/vornikturbo.ppu ${rtl_dir}/vornikturbo.o
    COMMAND ${CMAKE_COMMAND} -E make_directory ${rtl_dir}
    COMMAND ${VORNIK_COMPILER_KIT_DRIVER} -n -Ur -Fu${VORNIK_COMPILER_KIT_UNITS}/rtl -FU${rtl_dir} ${source}
    DEPENDS ${source} ${VORNIK_COMPILER_KIT_DRIVER} ${VORNIK_COMPILER_KIT_NATIVE} VERBATIM)
  add_custom_target(vornik_compiler_kit_units DEPENDS ${rtl_dir}/vornikturbo.ppu)
  # The link steps that fill lib/rtl/ come first.
  add_dependencies(vornik_compiler_kit_units vornik_compiler_kit)
endfunction()

function(vornik_c_runtime_folder variable)
  set(folder "")
  find_program(VORNIK_GCC gcc)
  if(VORNIK_GCC)
    execute_process(COMMAND ${VORNIK_GCC} -print-file-name=crtbegin.o
      OUTPUT_VARIABLE crtbegin OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    # Without the file gcc prints the bare name.
    if(NOT failed AND IS_ABSOLUTE "${crtbegin}" AND EXISTS "${crtbegin}")
      get_filename_component(folder ${crtbegin} DIRECTORY)
    endif()
  endif()
  set(${variable} "${folder}" PARENT_SCOPE)
endfunction()
