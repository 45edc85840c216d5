# Compiles SOURCE with the flags `pkg-config --cflags --libs valio` gives for
# the installed tree at PREFIX, runs it on ANSWERS and compares what it prints
# with EXPECTED.

set(ENV{PKG_CONFIG_PATH} ${PREFIX}/${LIBDIR}/pkgconfig)
execute_process(COMMAND ${PKG_CONFIG} --modversion valio
  OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT version STREQUAL VERSION)
  message(FATAL_ERROR "pkg-config --modversion valio: ${status} \"${version}\"")
endif()
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs valio
  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
execute_process(COMMAND ${PKG_CONFIG} --variable=libdir valio
  OUTPUT_VARIABLE libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pkg-config --cflags --libs valio failed: ${status}")
endif()
message("pkg-config --cflags --libs valio: ${flags}")
# pkg-config escapes the blanks of a path (a prefix in "my c++ src"); read
# its answers as a shell would.
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(libdir UNIX_COMMAND "${libdir}")
separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS} ${LINKER_FLAGS}")

file(MAKE_DIRECTORY ${BINARY_DIR})
set(program ${BINARY_DIR}/consumer)
# A shared valio is found where pkg-config says it is.
execute_process(
  COMMAND ${CXX_COMPILER} -std=c++20 ${cxx_flags} ${SOURCE} ${flags}
    -Wl,-rpath,${libdir} -o ${program}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "compiling with pkg-config's flags failed")
endif()

execute_process(COMMAND ${program}
  INPUT_FILE ${ANSWERS} OUTPUT_VARIABLE output RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "the program exited ${status} and printed\n${output}\ninstead of\n${expected}")
endif()
