# What `cmake --install` puts in place: the program, its manual page, the valio
# library with its headers and a CMake package for find_package(valio). CPack
# packs the same into a Debian package: cpack -G DEB. On Windows the program
# sits beside its README, LICENSE and manual (as plain text) in the install
# folder, and the package is a ZIP of these four: cpack -G ZIP.

include(CMakePackageConfigHelpers)

if(WIN32)
  # The manual rendered to plain text, to be read without man.
  find_program(GROFF_PROGRAM groff REQUIRED)
  set(manual_text ${PROJECT_BINARY_DIR}/man/boltcircle.txt)
  add_custom_command(OUTPUT ${manual_text}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${GROFF_PROGRAM} -man -Tascii -P-cbou ${PROJECT_SOURCE_DIR}/man/boltcircle.1
      > ${manual_text}
    DEPENDS ${PROJECT_SOURCE_DIR}/man/boltcircle.1)
  add_custom_target(manual_text ALL DEPENDS ${manual_text})
  install(FILES ${manual_text} ${PROJECT_SOURCE_DIR}/README.md
    DESTINATION . COMPONENT program)
  if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . COMPONENT program)
  endif()
else()
  # The manual page, compressed where gzip is at hand, as Debian ships them.
  set(man_page ${PROJECT_SOURCE_DIR}/man/boltcircle.1)
  find_program(GZIP_PROGRAM gzip)
  if(GZIP_PROGRAM)
    set(man_page_gz ${PROJECT_BINARY_DIR}/man/boltcircle.1.gz)
    add_custom_command(OUTPUT ${man_page_gz}
      COMMAND ${CMAKE_COMMAND} -E copy ${man_page} ${PROJECT_BINARY_DIR}/man/boltcircle.1
      COMMAND ${GZIP_PROGRAM} -9 -n -f ${PROJECT_BINARY_DIR}/man/boltcircle.1
      DEPENDS ${man_page}
      VERBATIM)
    add_custom_target(man_page ALL DEPENDS ${man_page_gz})
    install(FILES ${man_page_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endif()

# The valio package.
set(valio_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/valio)
install(EXPORT valioTargets NAMESPACE valio:: DESTINATION ${valio_package_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/valioConfig.cmake.in
  ${PROJECT_BINARY_DIR}/valioConfig.cmake
  INSTALL_DESTINATION ${valio_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/valioConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/valioConfig.cmake
  ${PROJECT_BINARY_DIR}/valioConfigVersion.cmake
  DESTINATION ${valio_package_dir})

# The ZIP for Windows: the program's component only.
set(CPACK_PACKAGE_NAME boltcircle)
set(CPACK_PACKAGE_VENDOR "The boltcircle developers")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_COMPONENTS_ALL program)
  set(CPACK_ARCHIVE_PROGRAM_FILE_NAME boltcircle-${PROJECT_VERSION}-win64)
endif()

# The Debian package.
set(CPACK_PACKAGE_CONTACT "The boltcircle developers <boltcircle@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "interactive console calculator for bolt circles, and the valio library")
set(CPACK_PACKAGE_DESCRIPTION
  "boltcircle asks for the hole count, radius, hole diameter, angular offset and centre of a bolt circle, warns when the holes would overlap, and writes the angle and coordinates of every hole to KESTRAMO.DAT. The package also holds valio, the C++ library that prompts for typed values and prints them, with its headers and CMake package.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
find_program(DPKG_SHLIBDEPS_PROGRAM dpkg-shlibdeps)
if(DPKG_SHLIBDEPS_PROGRAM)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Depends: from the libraries the program links
endif()
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/")
include(CPack)
