# The Debian package of defconv, made by CPack from the native build (./dev dist):
# /usr/bin/defconv, its manual page, and the copyright file and changelog that every Debian
# package has (cmake/debian/).
install(TARGETS defconv RUNTIME DESTINATION bin)

# Who answers for the package: the control file and the changelog both take it from here.
set(DEFCODES_MAINTAINER "defcodes developers <defcodes@example.org>")

# Debian keeps manual pages and changelogs compressed; -n leaves the time out, so the bytes
# stay the same.
function(defcodes_gzip source output)  # defcodes_gzip(SOURCE OUTPUT)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
endfunction()
set(DEFCONV_MANUAL ${CMAKE_BINARY_DIR}/defconv.1.gz)
defcodes_gzip(${PROJECT_SOURCE_DIR}/src/cli/defconv.1 ${DEFCONV_MANUAL})
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${CMAKE_BINARY_DIR}/debian/changelog @ONLY)
set(DEFCONV_CHANGELOG ${CMAKE_BINARY_DIR}/debian/changelog.gz)
defcodes_gzip(${CMAKE_BINARY_DIR}/debian/changelog ${DEFCONV_CHANGELOG})
add_custom_target(defconv_package_files ALL DEPENDS ${DEFCONV_MANUAL} ${DEFCONV_CHANGELOG})
install(FILES ${DEFCONV_MANUAL} DESTINATION share/man/man1)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${DEFCONV_CHANGELOG} DESTINATION share/doc/defconv)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME defconv)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "keeps the ranges of bound operators from the registry of mobile number ranges")
# Lines within 80 columns, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION
  "defconv turns the regulator's registry of DEF codes (legacy or today's format)\ninto the result file a payment-processing installation loads, and lists the\nregistry's operator names for writing bindings.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DEFCODES_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
