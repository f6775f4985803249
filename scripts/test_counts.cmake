# cmake -DTESTS=FILE -DJUNIT=FILE -P test_counts.cmake
# Prints "TOTAL PASSED SKIPPED": the number of tests in TESTS (ctest --show-only=json-v1), of
# those that JUNIT (ctest --output-junit) reports as run without a failure, and of those it
# reports as skipped (a vector path the processor lacks).
file(READ ${TESTS} tests)
string(JSON total LENGTH "${tests}" tests)
file(READ ${JUNIT} junit)
# The report's status of a test case: "run" when it passed, "fail" or "notrun" otherwise; a
# skipped one is "notrun" with a <skipped> element.
string(REGEX MATCHALL "<testcase [^>]*status=\"run\"" good "${junit}")
list(LENGTH good passed)
string(REGEX MATCHALL "<skipped " skips "${junit}")
list(LENGTH skips skipped)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${total} ${passed} ${skipped}")
