# Warnings are errors when CI is set, so a warning never lands. NO_SANITIZER leaves a target out of the sanitizer
# build's instrumentation (a preload library that wraps C library calls beneath the sanitizer's own).
function(kalimor_warnings target)
  cmake_parse_arguments(PARSE_ARGV 1 option "NO_SANITIZER" "" "")
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # g++ 12 reports -Wrestrict inside the standard library's string code at -O2 and above (GCC bug 105329), for
  # ordinary string concatenation; it says nothing about our code.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(DEFINED ENV{CI} AND NOT "$ENV{CI}" STREQUAL "" AND NOT "$ENV{CI}" STREQUAL "false")
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # Fuzzing: coverage reaches the parsers only when every library is instrumented, not the fuzz target alone.
  if(KALIMOR_FUZZ AND NOT option_NO_SANITIZER)
    target_compile_options(${target} PUBLIC -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                           -fno-sanitize-recover=all)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(KALIMOR_SANITIZE AND NOT option_NO_SANITIZER)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  if(KALIMOR_TSAN)
    target_compile_options(${target} PUBLIC -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=thread)
  endif()
endfunction()
