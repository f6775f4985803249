# The Debian package of defconv, made by CPack from the native build (./dev dist):
# /usr/bin/defconv and its manual page.
install(TARGETS defconv RUNTIME DESTINATION bin)

# Debian keeps manual pages compressed; -n leaves the time out, so the bytes stay the same.
set(DEFCONV_MANUAL ${CMAKE_BINARY_DIR}/defconv.1.gz)
add_custom_command(OUTPUT ${DEFCONV_MANUAL}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/src/cli/defconv.1 > ${DEFCONV_MANUAL}
  DEPENDS ${PROJECT_SOURCE_DIR}/src/cli/defconv.1
  VERBATIM)
add_custom_target(defconv_manual ALL DEPENDS ${DEFCONV_MANUAL})
install(FILES ${DEFCONV_MANUAL} DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME defconv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "keeps the ranges of bound operators from the registry of mobile number ranges")
set(CPACK_PACKAGE_DESCRIPTION
  "defconv turns the regulator's registry of DEF codes (legacy or today's format) into the\nresult file a payment-processing installation loads, and lists the registry's operator\nnames for writing bindings.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "defcodes developers <defcodes@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
