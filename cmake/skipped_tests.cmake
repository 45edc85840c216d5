# Says why each test of the last run was skipped, after CTest's summary,
# which names a skipped test but not its reason. CTest runs it after the
# tests (CTEST_CUSTOM_POST_TEST in the build tree's CTestCustom.cmake), on
# the JUnit file that the test presets have CTest write first:
#
#   cmake -DRESULTS=Testing/results.xml -P cmake/skipped_tests.cmake
#   -> Skipped: LibreCadTest.EachDrawing...: LibreCAD not found: install Debian's librecad
#
# The reason is GoogleTest's, the lines after "FILE:LINE: Skipped", or a
# line "skipped: REASON" of a test that exits 77, or else CTest's own.
# Without the file (a run without the presets' JUnit output) it says nothing.
if(NOT EXISTS "${RESULTS}")
  return()
endif()
file(READ "${RESULTS}" content)
# One list element a test: semicolons and square brackets, which CMake's
# lists would take as separators or groupings, stand in as <sc>, <lb>, <rb>.
string(REPLACE "\r" "" content "${content}")
string(REPLACE ";" "<sc>" content "${content}")
string(REPLACE "[" "<lb>" content "${content}")
string(REPLACE "]" "<rb>" content "${content}")
string(REPLACE "<testcase " ";<testcase " tests "${content}")

# `text` as it was: XML's entities read, the stand-ins put back.
function(shown out text)
  string(REPLACE "&lt<sc>" "<" text "${text}")
  string(REPLACE "&gt<sc>" ">" text "${text}")
  string(REPLACE "&quot<sc>" "\"" text "${text}")
  string(REPLACE "&apos<sc>" "'" text "${text}")
  string(REPLACE "&amp<sc>" "&" text "${text}")
  string(REPLACE "<sc>" ";" text "${text}")
  string(REPLACE "<lb>" "[" text "${text}")
  string(REPLACE "<rb>" "]" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

foreach(test IN LISTS tests)
  if(NOT test MATCHES "^<testcase [^>]*status=\"notrun\"")
    continue()
  endif()
  string(REGEX MATCH "name=\"([^\"]*)\"" name "${test}")
  set(name "${CMAKE_MATCH_1}")
  string(REGEX MATCH "<skipped message=\"([^\"]*)\"" ctest_reason "${test}")
  set(reason "${CMAKE_MATCH_1}")
  string(REGEX MATCH "<system-out>(.*)</system-out>" output "${test}")
  string(REPLACE "\n" ";" lines "${CMAKE_MATCH_1}")
  set(said "")
  set(said_gap "")
  set(after_skipped FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^skipped: (.*)$" AND said STREQUAL "")
      set(said "${CMAKE_MATCH_1}")
    elseif(line MATCHES ": Skipped$")
      set(after_skipped TRUE)
    elseif(line MATCHES "^<lb>  SKIPPED <rb> ")
      set(after_skipped FALSE)
    elseif(after_skipped AND NOT line STREQUAL "")
      string(APPEND said "${said_gap}${line}")
      set(said_gap " ")
    endif()
  endforeach()
  if(NOT said STREQUAL "")
    set(reason "${said}")
  endif()
  shown(reason "${reason}")
  shown(name "${name}")
  message("Skipped: ${name}: ${reason}")
endforeach()
