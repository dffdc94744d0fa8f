# libjpeg for the browser build: emscripten has none to find, so configuring the web
# folder builds it first from Debian's own source package into FOLDER/jpeg
# (scripts/build-web-jpeg, which returns at once when the library is there), as a
# Windows folder does (cmake/windows_jpeg.cmake). JPEG_INCLUDE_DIR and JPEG_LIBRARY
# given by hand point elsewhere and skip the step.
set(ISOLINE_WEB_JPEG ${CMAKE_BINARY_DIR}/jpeg)
set(JPEG_INCLUDE_DIR ${ISOLINE_WEB_JPEG}/include CACHE PATH "libjpeg's headers for WebAssembly")
set(JPEG_LIBRARY ${ISOLINE_WEB_JPEG}/lib/libjpeg.a CACHE FILEPATH "libjpeg for WebAssembly")
if(JPEG_LIBRARY STREQUAL "${ISOLINE_WEB_JPEG}/lib/libjpeg.a")
  if(NOT EXISTS ${JPEG_LIBRARY})
    message(NOTICE "Building libjpeg for WebAssembly into ${ISOLINE_WEB_JPEG} first")
  endif()
  execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/build-web-jpeg ${ISOLINE_WEB_JPEG} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "scripts/build-web-jpeg failed (status ${status})")
  endif()
endif()
