# Why a skipped test was skipped, as the test command shows it: a scratch
# project with a test skipped as GoogleTest skips one, one that exits 77, one
# that passes and one that fails, given the CTestCustom.cmake that this
# project writes (boltcircle_report_skips); run by CTest with the presets' JUnit output, each skip's
# reason follows the summary, and a run without it shows no reason left
# from the run before.
#   cmake -DMODULE=cmake/skipped_test.cmake -DBINARY_DIR=... -DGENERATOR=...
#         -P skipped_tests_test.cmake

set(project ${BINARY_DIR}/project)
file(REMOVE_RECURSE ${BINARY_DIR})
file(MAKE_DIRECTORY ${project})
file(WRITE ${project}/CMakeLists.txt [==[
cmake_minimum_required(VERSION 3.25)
project(skips NONE)
enable_testing()
add_test(NAME Suite.Skipped COMMAND sh -c "printf '%s\n' '[ RUN      ] Suite.Skipped' \
  'suite_test.cc:12: Skipped' 'no <tool> here; install it & [retry]' \
  '[  SKIPPED ] Suite.Skipped (0 ms)'")
set_tests_properties(Suite.Skipped PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME host_only COMMAND sh -c "echo 'skipped: runs on the host alone'; exit 77")
set_tests_properties(host_only PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME passes COMMAND sh -c "echo 'skipped: words in a passing test'")
add_test(NAME fails COMMAND sh -c "exit 1")
]==])
file(APPEND ${project}/CMakeLists.txt
  "include(\"${MODULE}\")\n"
  "boltcircle_report_skips(\"\${CMAKE_BINARY_DIR}/Testing/results.xml\")\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${project} -B ${BINARY_DIR}/tree -G ${GENERATOR}
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the scratch project does not configure: ${errors}")
endif()

execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --output-junit Testing/results.xml
  WORKING_DIRECTORY ${BINARY_DIR}/tree RESULT_VARIABLE status OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
function(expect_line line)
  string(FIND "${output}" "${line}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "no line \"${line}\" in:\n${output}")
  endif()
endfunction()
expect_line("Skipped: Suite.Skipped: no <tool> here; install it & [retry]")
expect_line("Skipped: host_only: runs on the host alone")
string(FIND "${output}" "The following tests did not run" summary)
string(FIND "${output}" "Skipped: Suite" reasons)
if(reasons LESS summary)
  message(FATAL_ERROR "the reasons come before CTest's summary:\n${output}")
endif()
foreach(name IN ITEMS passes fails)
  string(FIND "${output}" "Skipped: ${name}" at)
  if(at GREATER_EQUAL 0)
    message(FATAL_ERROR "${name} is said to be skipped:\n${output}")
  endif()
endforeach()

# Without the JUnit output, nothing from the run before.
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} WORKING_DIRECTORY ${BINARY_DIR}/tree
  OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(FIND "${output}" "Skipped: " at)
if(at GREATER_EQUAL 0)
  message(FATAL_ERROR "reasons from the run before:\n${output}")
endif()
