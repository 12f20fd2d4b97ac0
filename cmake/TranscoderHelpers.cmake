# transcoder_library(NAME <target> DEFINE <export define>) sets the common
# properties of one of our shared libraries.
function(transcoder_library target export_define)
  target_compile_definitions(${target} PRIVATE ${export_define})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
endfunction()
