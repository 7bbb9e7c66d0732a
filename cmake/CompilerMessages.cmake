# SPDX-License-Identifier: GPL-3.0-or-later
# The kit's Polish compiler messages: lib/messages-pl.msg, made at build time by vornik_message_file
# from our own Polish texts (lib/messages-pl/, one file a compiler area) and the system's Free
# Pascal message files (errore.msg and the Polish errorpl.msg, in Debian's fp-compiler package):
# ours first, then the translation's where it fits, then the English message.
#
# vornik_compiler_messages(<program folder>) adds the target vornik_compiler_messages (part of
# vornik_program_folder).

function(vornik_compiler_messages program_dir)
  find_program(VORNIK_FPC fpc)
  execute_process(COMMAND ${VORNIK_FPC} -iV
    OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  find_path(VORNIK_FPC_MESSAGES NAMES errorpl.msg
    PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/fpc/${version}/msg
          /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/fpc/${version}/msg
          /usr/lib/fpc/${version}/msg
          /usr/local/lib/fpc/${version}/msg
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH NO_CACHE)
  if(NOT VORNIK_FPC_MESSAGES OR NOT EXISTS ${VORNIK_FPC_MESSAGES}/errore.msg)
    message(FATAL_ERROR "The Free Pascal ${version} message files are missing: run scripts/setup.sh")
  endif()

  # The tests read the English texts too. A cross build reads the host's files: the texts are the
  # same for every target.
  set(VORNIK_FPC_MESSAGE_FOLDER ${VORNIK_FPC_MESSAGES} CACHE INTERNAL "Free Pascal's message files")

  add_executable(vornik_message_file ${PROJECT_SOURCE_DIR}/lib/MessageFileTool.cpp)
  target_link_libraries(vornik_message_file PRIVATE vornik_core)
  vornik_warnings(vornik_message_file)

  set(ours)
  foreach(area general scan parser type sym unit asm link)
    list(APPEND ours ${PROJECT_SOURCE_DIR}/lib/messages-pl/${area}.msg)
  endforeach()
  set(output ${program_dir}/lib/messages-pl.msg)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${program_dir}/lib
    COMMAND vornik_message_file ${VORNIK_FPC_MESSAGES}/errore.msg ${VORNIK_FPC_MESSAGES}/errorpl.msg ${output} ${ours}
    DEPENDS vornik_message_file ${VORNIK_FPC_MESSAGES}/errore.msg ${VORNIK_FPC_MESSAGES}/errorpl.msg ${ours} VERBATIM)
  add_custom_target(vornik_compiler_messages DEPENDS ${output})
endfunction()
