# libjpeg for the Windows programs: there is no system one to find, so configuring a
# Windows build folder builds it first from Debian's own source package, with the
# folder's toolchain, into FOLDER/jpeg (scripts/build-windows-jpeg, which returns at
# once when the library is there). Configuring a Windows preset is then all it takes.
# JPEG_INCLUDE_DIR and JPEG_LIBRARY given by hand point elsewhere and skip the step.
set(ISOLINE_WINDOWS_JPEG ${CMAKE_BINARY_DIR}/jpeg)
set(JPEG_INCLUDE_DIR ${ISOLINE_WINDOWS_JPEG}/include CACHE PATH "libjpeg's headers for Windows")
set(JPEG_LIBRARY ${ISOLINE_WINDOWS_JPEG}/lib/libjpeg.a CACHE FILEPATH "libjpeg for Windows")
if(JPEG_LIBRARY STREQUAL "${ISOLINE_WINDOWS_JPEG}/lib/libjpeg.a")
  if(NOT EXISTS ${JPEG_LIBRARY})
    message(NOTICE "Building libjpeg for ${ISOLINE_WINDOWS_ARCH} Windows into ${ISOLINE_WINDOWS_JPEG} first")
  endif()
  execute_process(
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-windows-jpeg ${ISOLINE_WINDOWS_ARCH} ${ISOLINE_WINDOWS_JPEG}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "scripts/build-windows-jpeg ${ISOLINE_WINDOWS_ARCH} failed (status ${status})")
  endif()
endif()
