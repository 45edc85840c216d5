# Builds the snippets of checked_spec/ against valio's headers: the calls that
# must compile do, warning-free, and each call that must not compile fails with
# the message its case names.

file(REMOVE_RECURSE ${BINARY_DIR})
set(configure ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -G ${GENERATOR}
  -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
  "-DCMAKE_COMPILE_WARNING_AS_ERROR=${WARNINGS_AS_ERRORS}"
  -DVALIO_INCLUDE_DIR=${INCLUDE_DIR}
  -DVALIO_EXPORT_INCLUDE_DIR=${EXPORT_INCLUDE_DIR} "-DVALIO_DEFINITIONS=${DEFINITIONS}")
if(MAKE_PROGRAM)
  list(APPEND configure -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM})
endif()
execute_process(COMMAND ${configure} RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring the snippets failed")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target must_compile
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "must_compile.cc does not build:\n${output}")
endif()

file(STRINGS ${SOURCE_DIR}/must_not_compile.cc cases REGEX "^#(el)?if CASE == [0-9]+ ")
set(failures "")
foreach(line IN LISTS cases)
  string(REGEX MATCH "CASE == ([0-9]+) +// (.*)$" found "${line}")
  set(case ${CMAKE_MATCH_1})
  set(expected "${CMAKE_MATCH_2}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target must_not_compile_${case}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(FIND "${output}" "${expected}" at)
  if(status EQUAL 0)
    string(APPEND failures "case ${case} compiles\n")
  elseif(at EQUAL -1)
    string(APPEND failures "case ${case} fails without \"${expected}\":\n${output}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH cases count)
message("${count} calls refused at compile time, as they should be")
