# A test that this build cannot run: it says why and skips (status 77), and
# the test command lists it with its reason (cmake/skipped_tests.cmake).
#
#   boltcircle_skipped_test(boltcircle_gcode_e2e_test
#     "starts the programs as children of the host; the native build runs them")
function(boltcircle_skipped_test name reason)
  string(REPLACE "'" "'\\''" quoted "${reason}")
  add_test(NAME ${name} COMMAND sh -c "echo 'skipped: ${quoted}'; exit 77")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()

# After the tests, why each skipped one was skipped, below CTest's summary,
# which names them alone: writes the build tree's CTestCustom.cmake, which
# has CTest remove the JUnit results of the run before (`results`, which the
# test presets write) and, after the tests, print the reasons from them
# (skipped_tests.cmake).
#
#   boltcircle_report_skips("${CMAKE_BINARY_DIR}/Testing/results.xml")
function(boltcircle_report_skips results)
  file(WRITE "${CMAKE_BINARY_DIR}/CTestCustom.cmake"
    "set(CTEST_CUSTOM_PRE_TEST [==[\"${CMAKE_COMMAND}\" -E rm -f \"${results}\"]==])\n"
    "set(CTEST_CUSTOM_POST_TEST [==[\"${CMAKE_COMMAND}\" \"-DRESULTS=${results}\" "
    "-P \"${CMAKE_CURRENT_FUNCTION_LIST_DIR}/skipped_tests.cmake\"]==])\n")
endfunction()

# The reason of the end-to-end tests of a cross build for Linux, which run
# under an emulator that cannot start the host's programs.
set(BOLTCIRCLE_HOST_CHILDREN_ONLY
  "starts the programs as children of the host; the native build runs them")
