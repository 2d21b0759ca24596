# windres tells the build nothing of the files a resource script includes: the tool's resources in
# res/, the generated version files and the headers beside the script. Every resource script of the
# build is compiled again when any of them changes (a stale string table or version otherwise stays
# in the program). Called once, after every target is defined.
function(tavrix_track_resource_script_includes)
  file(GLOB_RECURSE shared_inputs CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/res/*")
  list(APPEND shared_inputs ${TAVRIX_VERSION_FILES})
  set(folders "${CMAKE_SOURCE_DIR}")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(sources ${target} SOURCES)
      list(FILTER sources INCLUDE REGEX "\\.rc$")
      foreach(script IN LISTS sources)
        cmake_path(ABSOLUTE_PATH script BASE_DIRECTORY "${folder}")
        cmake_path(GET script PARENT_PATH script_folder)
        file(GLOB neighbours CONFIGURE_DEPENDS "${script_folder}/*.h")
        set_property(SOURCE "${script}" TARGET_DIRECTORY ${target}
                     PROPERTY OBJECT_DEPENDS ${shared_inputs} ${neighbours})
      endforeach()
    endforeach()
  endwhile()
endfunction()
