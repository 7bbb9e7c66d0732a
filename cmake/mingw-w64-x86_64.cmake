# SPDX-License-Identifier: GPL-3.0-or-later
# Cross builds for 64-bit Windows with Debian's MinGW-w64 compilers. The posix flavour gives
# std::thread and std::mutex, which Qt needs. VORNIK_WINDOWS_PREFIXES (a list, also read from the
# environment) names the folders where the Windows builds of Qt and QScintilla were installed:
# they are searched as the target's root beside the compilers' own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_triple x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

if(NOT VORNIK_WINDOWS_PREFIXES AND DEFINED ENV{VORNIK_WINDOWS_PREFIXES})
  set(VORNIK_WINDOWS_PREFIXES $ENV{VORNIK_WINDOWS_PREFIXES})
endif()
# try_compile projects see the same roots.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VORNIK_WINDOWS_PREFIXES)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple} ${VORNIK_WINDOWS_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's code generators (moc, rcc, uic) are the host's own, of the same version: Debian's.
if(NOT QT_HOST_PATH)
  set(QT_HOST_PATH /usr)
  if(EXISTS /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake/Qt6HostInfo)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)
  endif()
endif()
