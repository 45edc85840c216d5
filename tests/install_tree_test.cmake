# Installs the build tree under PREFIX and checks that the files a user
# expects are there.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DLIBDIR=lib -DMANDIR=share/man -P install_tree_test.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

set(missing "")
foreach(file IN ITEMS
    bin/boltcircle
    bin/boltcircle-plot
    ${LIBDIR}/libvalio.a
    include/valio/valio.h
    include/valio/console.h
    ${LIBDIR}/cmake/valio/valioConfig.cmake
    ${LIBDIR}/cmake/valio/valioConfigVersion.cmake
    ${LIBDIR}/cmake/valio/valioTargets.cmake)
  if(NOT EXISTS ${PREFIX}/${file})
    list(APPEND missing ${file})
  endif()
endforeach()
foreach(page IN ITEMS boltcircle.1 boltcircle-plot.1)
  if(NOT EXISTS ${PREFIX}/${MANDIR}/man1/${page}.gz
     AND NOT EXISTS ${PREFIX}/${MANDIR}/man1/${page})
    list(APPEND missing ${MANDIR}/man1/${page})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not installed: ${missing}")
endif()

# The headers the interface includes are all installed with it.
file(STRINGS ${PREFIX}/include/valio/valio.h includes REGEX "^#include \"")
foreach(line IN LISTS includes)
  string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
  if(NOT EXISTS ${PREFIX}/include/${header})
    message(FATAL_ERROR "valio.h includes ${header}, which is not installed")
  endif()
endforeach()
