# transcoder_library(<target> <export define>) sets the common properties of
# one of our shared libraries and installs it beside the program. Each library
# names its own public include folders.
function(transcoder_library target export_define)
  target_compile_definitions(${target} PRIVATE ${export_define})
  set_target_properties(${target} PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  install(TARGETS ${target} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()

# transcoder_late_libraries(<target> MODULE <module> OBJECTS <objects> LIBRARIES <files> [DEPENDS <targets>])
# lets <target> reach the shared libraries <files> without linking them: it
# gets an entry point for each of their functions that <objects> call, and the
# first call opens <module> (a module linked to them, beside <target>) and
# waits for it. <target> compiles platform/mediaglue/mgenginelibraries.cpp.
function(transcoder_late_libraries target)
  cmake_parse_arguments(LATE "" "MODULE" "OBJECTS;LIBRARIES;DEPENDS" ${ARGN})
  set(stubs ${CMAKE_CURRENT_BINARY_DIR}/${target}-entrypoints.S)
  # The lists go through a file: a shell would split them.
  set(inputs ${CMAKE_CURRENT_BINARY_DIR}/${target}-entrypoints.cmake)
  file(GENERATE OUTPUT ${inputs} CONTENT "set(OBJECTS \"${LATE_OBJECTS}\")\nset(LIBRARIES \"${LATE_LIBRARIES}\")\n")
  add_custom_command(OUTPUT ${stubs}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DINPUTS=${inputs} -DOUTPUT=${stubs}
            -P ${PROJECT_SOURCE_DIR}/cmake/MediaglueStubs.cmake
    DEPENDS ${LATE_DEPENDS} ${LATE_OBJECTS} ${LATE_LIBRARIES} ${inputs} ${PROJECT_SOURCE_DIR}/cmake/MediaglueStubs.cmake
    COMMENT "Writing the entry points of ${target}")
  target_sources(${target} PRIVATE ${stubs})
  target_compile_definitions(${target} PRIVATE MG_ENGINE_STUBS=1 MG_ENGINE_MODULE="$<TARGET_FILE_NAME:${LATE_MODULE}>")
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS} Threads::Threads)
  add_dependencies(${target} ${LATE_MODULE})
endfunction()
