# Configures, builds and runs the consumer project, with valio from the
# installed tree at PREFIX or from the build tree VALIO_BUILD_DIR (both with
# find_package), or from VALIO_SOURCE_DIR (add_subdirectory), and compares
# what it prints with EXPECTED.

file(REMOVE_RECURSE ${BINARY_DIR})
set(configure ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G ${GENERATOR}
  -DCMAKE_CXX_COMPILER=${CXX_COMPILER} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
  "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
if(MAKE_PROGRAM)
  list(APPEND configure -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
endif()
if(VALIO_SOURCE_DIR)
  list(APPEND configure -DVALIO_SOURCE_DIR=${VALIO_SOURCE_DIR})
elseif(VALIO_BUILD_DIR)
  list(APPEND configure -Dvalio_DIR=${VALIO_BUILD_DIR})
  set(PREFIX ${VALIO_BUILD_DIR})
else()
  # Only the tree under test: no package registry, no system-wide valio.
  list(APPEND configure -DCMAKE_PREFIX_PATH=${PREFIX}
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF
    -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF)
endif()

execute_process(COMMAND ${configure} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring the consumer failed")
endif()
if(NOT VALIO_SOURCE_DIR)
  file(STRINGS ${BINARY_DIR}/CMakeCache.txt found REGEX "^valio_DIR:")
  # A plain prefix test: the path may hold characters that a regular
  # expression would read, such as "+".
  string(REGEX REPLACE "^valio_DIR:[A-Z]+=" "" found "${found}")
  string(FIND "${found}" "${PREFIX}" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "valio was not found in ${PREFIX}: ${found}")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building the consumer failed")
endif()

execute_process(COMMAND ${BINARY_DIR}/consumer
  INPUT_FILE ${ANSWERS}
  OUTPUT_VARIABLE output
  RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "the consumer exited ${status} and printed\n${output}\ninstead of\n${expected}")
endif()
