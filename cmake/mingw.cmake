# Cross-building the Windows programs with mingw-w64 (the posix-threads variant,
# whose C++ run-time has std::thread and std::atomic).
# ISOLINE_WINDOWS_ARCH: i686 (the 32-bit programs, the default) or x86_64 (the
# same programs for 64-bit Windows, which the tests run where 32-bit code cannot).
set(ISOLINE_WINDOWS_ARCH i686 CACHE STRING "Windows target: i686 or x86_64")
# Checks that build test programs read this file again: pass the choice on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ISOLINE_WINDOWS_ARCH)
if(NOT ISOLINE_WINDOWS_ARCH MATCHES "^(i686|x86_64)$")
  message(FATAL_ERROR "ISOLINE_WINDOWS_ARCH must be i686 or x86_64, not '${ISOLINE_WINDOWS_ARCH}'")
endif()
set(triplet ${ISOLINE_WINDOWS_ARCH}-w64-mingw32)

set(CMAKE_SYSTEM_NAME Windows)
if(ISOLINE_WINDOWS_ARCH STREQUAL "i686")
  set(CMAKE_SYSTEM_PROCESSOR x86)
  # SSE2 arithmetic, as on x86-64: the x87 unit's 80-bit intermediates would round
  # differently from the Linux build.
  set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
  set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
else()
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
endif()
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
