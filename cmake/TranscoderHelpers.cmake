# transcoder_library(<target> <export define>) sets the common properties of
# one of our shared libraries and installs it beside the program. Each library
# names its own public include folders.
function(transcoder_library target export_define)
  target_compile_definitions(${target} PRIVATE ${export_define})
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()
