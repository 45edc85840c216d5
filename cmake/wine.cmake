# The wine prefix of this build tree, made at configure time, and the emulator
# that runs the tests' Windows programs in it (cmake/wine_run.sh).

find_program(WINE_PROGRAM NAMES wine wine64 REQUIRED)
find_program(WINESERVER_PROGRAM NAMES wineserver wineserver64
  HINTS /usr/lib/wine REQUIRED)
set(BOLTCIRCLE_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)

if(NOT EXISTS ${BOLTCIRCLE_WINEPREFIX}/system.reg)
  message(STATUS "Making the wine prefix ${BOLTCIRCLE_WINEPREFIX}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${BOLTCIRCLE_WINEPREFIX} WINEDEBUG=-all
      ${WINE_PROGRAM} wineboot -i
    INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
  # wineboot returns before the prefix is written out.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${BOLTCIRCLE_WINEPREFIX}
      ${WINESERVER_PROGRAM} -w)
endif()

set(CMAKE_CROSSCOMPILING_EMULATOR
  sh ${PROJECT_SOURCE_DIR}/cmake/wine_run.sh ${WINE_PROGRAM} ${WINESERVER_PROGRAM}
  ${BOLTCIRCLE_WINEPREFIX})

# Listing a test program's cases starts wine, and with it the prefix's wine
# server when none is running: on a busy machine that takes longer than
# GoogleTest's default of 5 seconds.
function(gtest_discover_tests)
  _gtest_discover_tests(${ARGV} DISCOVERY_TIMEOUT 60)
endfunction()
