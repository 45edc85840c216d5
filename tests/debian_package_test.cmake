# Builds the Debian package of the build tree with cpack and checks what it
# holds and how it describes itself.

file(REMOVE_RECURSE ${OUT_DIR})
execute_process(
  COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT_DIR}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack -G DEB failed: ${status}")
endif()
file(GLOB packages ${OUT_DIR}/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .deb in ${OUT_DIR}, found: ${packages}")
endif()

execute_process(COMMAND ${DPKG_DEB} -c ${packages} OUTPUT_VARIABLE listing
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -c failed: ${status}")
endif()
message("${listing}")
foreach(file IN ITEMS
    ./usr/bin/boltcircle
    ./usr/bin/boltcircle-plot
    ./usr/${MANDIR}/man1/boltcircle.1
    ./usr/${MANDIR}/man1/boltcircle-plot.1
    ./usr/${LIBDIR}/libvalio.a
    ./usr/include/valio/valio.h
    ./usr/include/valio/console.h
    ./usr/${LIBDIR}/cmake/valio/valioConfig.cmake
    ./usr/${LIBDIR}/cmake/valio/valioConfigVersion.cmake
    ./usr/${LIBDIR}/cmake/valio/valioTargets.cmake)
  string(REGEX REPLACE "([.+])" "\\\\\\1" pattern "${file}")
  if(NOT listing MATCHES " ${pattern}(\\.gz)?\n")
    message(FATAL_ERROR "the package does not hold ${file}")
  endif()
endforeach()

execute_process(COMMAND ${DPKG_DEB} --field ${packages} Package Version
  OUTPUT_VARIABLE fields RESULT_VARIABLE status)
message("${fields}")
if(NOT status EQUAL 0 OR NOT fields MATCHES "Package: boltcircle\nVersion: 1\\.0\\.0")
  message(FATAL_ERROR "unexpected package fields:\n${fields}")
endif()
