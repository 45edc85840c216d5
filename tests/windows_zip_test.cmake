# Builds the Windows ZIP of the build tree with cpack and checks that it holds
# the program, the README, the LICENSE (when the tree has one) and the manual
# as text, in one folder, and nothing else.

file(REMOVE_RECURSE ${OUT_DIR})
execute_process(
  COMMAND ${CPACK} -G ZIP --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT_DIR}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack -G ZIP failed: ${status}")
endif()
file(GLOB packages ${OUT_DIR}/*.zip)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .zip in ${OUT_DIR}, found: ${packages}")
endif()

file(MAKE_DIRECTORY ${OUT_DIR}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${packages}
  WORKING_DIRECTORY ${OUT_DIR}/unpacked RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the ZIP does not unpack: ${status}")
endif()
file(GLOB_RECURSE held RELATIVE ${OUT_DIR}/unpacked ${OUT_DIR}/unpacked/*)
list(SORT held)
set(folder boltcircle-${VERSION}-win64)
set(expected ${folder}/README.md ${folder}/boltcircle.exe ${folder}/boltcircle-plot.exe
  ${folder}/boltcircle-gcode.exe ${folder}/boltcircle-setup.exe
  ${folder}/boltcircle-fit.exe ${folder}/boltcircle.txt)
if(EXISTS ${SOURCE_DIR}/LICENSE)
  list(APPEND expected ${folder}/LICENSE)
endif()
list(SORT expected)
message("${held}")
if(NOT held STREQUAL expected)
  message(FATAL_ERROR "the ZIP holds\n  ${held}\nnot\n  ${expected}")
endif()

# No overstrike (backspaces) and no escape sequences.
file(READ ${OUT_DIR}/unpacked/${folder}/boltcircle.txt manual)
string(ASCII 8 backspace)
string(ASCII 27 escape)
if(NOT manual MATCHES "boltcircle - lay out the holes of a bolt circle" OR
   manual MATCHES "[${backspace}${escape}]")
  message(FATAL_ERROR "the manual is not plain text:\n${manual}")
endif()
foreach(program IN ITEMS boltcircle boltcircle-plot boltcircle-gcode boltcircle-setup
    boltcircle-fit)
  file(READ ${OUT_DIR}/unpacked/${folder}/${program}.exe head LIMIT 2 HEX)
  if(NOT head STREQUAL "4d5a")  # "MZ"
    message(FATAL_ERROR "${program}.exe is not a Windows program")
  endif()
endforeach()
