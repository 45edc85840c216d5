# A companion program of boltcircle (boltcircle-plot, boltcircle-gcode, ...):
# the thin main.cc of the calling directory over the program's library,
# installed with boltcircle's component: on Windows beside boltcircle.exe in
# the package's folder, elsewhere in the binary directory.
#
#   boltcircle_companion_program(boltcircle-gcode boltcircle_gcode_lib)
function(boltcircle_companion_program name library)
  add_executable(${name} main.cc)
  target_link_libraries(${name} PRIVATE ${library} boltcircle_pc boltcircle_warnings)
  if(NOT BOLTCIRCLE_INSTALL)
    return()
  endif()
  if(WIN32)
    install(TARGETS ${name} RUNTIME DESTINATION . COMPONENT boltcircle)
  else()
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
      COMPONENT boltcircle)
  endif()
endfunction()
