# The browser build for the page's tests, in a folder of the native build:
# cmake -DSOURCE=... -DBINARY=... -DTOOLCHAIN=... [-DWERROR=ON] -P build_web.cmake
# Configures (once) and builds with emscripten, four jobs at most.
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}
          -DCMAKE_BUILD_TYPE=Release -DISOLINE_WERROR=${WERROR}
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} -j4 COMMAND_ERROR_IS_FATAL ANY)
