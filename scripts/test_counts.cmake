# cmake -DTESTS=FILE -DJUNIT=FILE -P test_counts.cmake
# Prints "TOTAL PASSED": the number of tests in TESTS (ctest --show-only=json-v1) and of
# those that JUNIT (ctest --output-junit) reports as run without a failure.
file(READ ${TESTS} tests)
string(JSON total LENGTH "${tests}" tests)
file(READ ${JUNIT} junit)
# The report's status of a test case: "run" when it passed, "fail" or "notrun" otherwise.
string(REGEX MATCHALL "<testcase [^>]*status=\"run\"" good "${junit}")
list(LENGTH good passed)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${total} ${passed}")
