# The Windows package, defcodes-windows.zip, made by CPack from the windows build (./dev dist):
# DefCodes.exe and defconv.exe, stripped, and the user's guide (docs/guide.txt) as README.txt.
set(DEFCODES_README ${CMAKE_BINARY_DIR}/README.txt)
add_custom_command(OUTPUT ${DEFCODES_README}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/docs/guide.txt -DOUTPUT=${DEFCODES_README}
          -P ${CMAKE_CURRENT_LIST_DIR}/notepad_text.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/guide.txt ${CMAKE_CURRENT_LIST_DIR}/notepad_text.cmake
  VERBATIM)
add_custom_target(windows_package_files ALL DEPENDS ${DEFCODES_README})
install(TARGETS DefCodes defconv RUNTIME DESTINATION .)
install(FILES ${DEFCODES_README} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME defcodes-windows)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)  # the three files at the archive's top
set(CPACK_STRIP_FILES ON)
include(CPack)
