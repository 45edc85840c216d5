# Installs the npm package gcode-toolpath 3 into DIR with NPM, for the tests
# that run boltcircle-gcode's programs through it; a copy already there is
# kept.
#   cmake -DNPM=/usr/bin/npm -DDIR=build/dev/gcode/npm -P install_gcode_toolpath.cmake

set(manifest ${DIR}/node_modules/gcode-toolpath/package.json)
if(EXISTS ${manifest})
  file(READ ${manifest} text)
  string(JSON version GET "${text}" version)
  if(version MATCHES "^3\\.")
    message("gcode-toolpath ${version} is installed in ${DIR}")
    return()
  endif()
endif()
file(MAKE_DIRECTORY ${DIR})
execute_process(
  COMMAND ${NPM} install --prefix ${DIR} --no-audit --no-fund gcode-toolpath@3
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${manifest})
  message(FATAL_ERROR "npm install --prefix ${DIR} gcode-toolpath@3 failed: ${status}")
endif()
