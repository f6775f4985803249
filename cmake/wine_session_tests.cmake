# Under Wine, the tests run in one Wine session. Inside ./dev it is the command's own; a ctest
# run outside ./dev starts one for its whole length (the fixture's first step) and ends it
# after the last test (tests/win32/wine_session_fixture.sh), so that no test program meets a
# wineserver starting or stopping.
set(DEFCODES_WINE_PREFIX ${PROJECT_SOURCE_DIR}/build/wine-prefix)
set(DEFCODES_WINE_FIXTURE ${PROJECT_SOURCE_DIR}/tests/win32/wine_session_fixture.sh)
add_test(NAME wine_session_start
         COMMAND bash ${DEFCODES_WINE_FIXTURE} start ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR})
add_test(NAME wine_session_stop
         COMMAND bash ${DEFCODES_WINE_FIXTURE} stop ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR})
# Starting may wait for another ./dev command of the checkout, or make the prefix.
set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine_session TIMEOUT 3600)
set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine_session)

# join_wine_session(): the tests of the calling directory run in the session (cmake/wine-run
# knows it by DEFCODES_WINE_SESSION).
function(join_wine_session)
  get_property(names DIRECTORY PROPERTY TESTS)
  if(names)
    set_property(TEST ${names} PROPERTY FIXTURES_REQUIRED wine_session)
    set_property(TEST ${names} APPEND PROPERTY ENVIRONMENT DEFCODES_WINE_SESSION=${DEFCODES_WINE_PREFIX})
  endif()
endfunction()
