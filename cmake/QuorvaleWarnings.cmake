# Every target of ours compiles with the same strict warnings, treated as errors.
function(quorvale_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                           -Wno-sign-conversion -Werror)
  # GCC 12 at -O2 and above reports -Wrestrict inside libstdc++'s own string concatenation
  # (GCC bug 105329), a false positive in code that is not ours; kept as a warning there.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-error=restrict)
  endif()
endfunction()
