# ISOLINE_SANITIZE selects a checked build in a build folder of its own:
#   address  AddressSanitizer and UndefinedBehaviorSanitizer (any undefined
#            behaviour ends the program, so a test fails on it)
#   thread   ThreadSanitizer
# Both define ISOLINE_CHECKED, which turns on ISOLINE_ASSERT (platform/check.h).
# ISOLINE_FUZZ (clang, with address) adds libFuzzer coverage and the fuzz_module
# target of tests/fuzz.
set(ISOLINE_SANITIZE "" CACHE STRING "Sanitizer build: address (ASan+UBSan), thread (TSan) or empty")
set_property(CACHE ISOLINE_SANITIZE PROPERTY STRINGS "" address thread)
option(ISOLINE_FUZZ "Build the libFuzzer target (clang, ISOLINE_SANITIZE=address)" OFF)

# Per-test time limits are multiplied by this: sanitized code runs several times slower.
set(ISOLINE_TIMEOUT_SCALE 1)
if(ISOLINE_SANITIZE STREQUAL "address")
  add_compile_definitions(ISOLINE_CHECKED)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(ISOLINE_TIMEOUT_SCALE 4)
elseif(ISOLINE_SANITIZE STREQUAL "thread")
  add_compile_definitions(ISOLINE_CHECKED)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  set(ISOLINE_TIMEOUT_SCALE 8)
elseif(NOT ISOLINE_SANITIZE STREQUAL "")
  message(FATAL_ERROR "ISOLINE_SANITIZE must be address, thread or empty, not '${ISOLINE_SANITIZE}'")
endif()

if(ISOLINE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT ISOLINE_SANITIZE STREQUAL "address")
    message(FATAL_ERROR "ISOLINE_FUZZ needs clang and ISOLINE_SANITIZE=address")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
