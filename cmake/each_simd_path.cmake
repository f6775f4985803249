# add_test_on_each_simd_path(NAME COMMAND... [WORKING_DIRECTORY DIR]): the test NAME_scan_PATH
# once per vector path forced through DEFCODES_SCAN (see src/simd/path.h). The test programs
# say "names a path this processor lacks" and stop when the path is one the processor lacks:
# ctest then reports the test as skipped, not as passed on another path.
function(add_test_on_each_simd_path name)
  cmake_parse_arguments(ARG "" "WORKING_DIRECTORY" "COMMAND" ${ARGN})
  if(NOT ARG_WORKING_DIRECTORY)
    set(ARG_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  foreach(path portable sse2 avx2 avx512)
    add_test(NAME ${name}_scan_${path} COMMAND ${ARG_COMMAND} WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY})
    set_tests_properties(${name}_scan_${path} PROPERTIES ENVIRONMENT DEFCODES_SCAN=${path}
                         SKIP_REGULAR_EXPRESSION "names a path this processor lacks")
  endforeach()
endfunction()
