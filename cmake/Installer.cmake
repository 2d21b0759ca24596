# The release: the portable zip (CPack) and the per-user Windows installer (NSIS), both made from
# the same install rules into build/<preset>/package/ by one target:
#   cmake --build --preset win64 --target release
find_program(TAVRIX_MAKENSIS makensis)
find_program(TAVRIX_CONVERT convert)
if(NOT TAVRIX_MAKENSIS OR NOT TAVRIX_CONVERT)
  message(STATUS "makensis or ImageMagick's convert missing: no release target (run scripts/setup)")
  return()
endif()

set(TAVRIX_SETUP_FILE "${CPACK_PACKAGE_DIRECTORY}/${TAVRIX_RELEASE_NAME}-setup.exe")
add_custom_target(release
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -DVERSION=${PROJECT_VERSION} -DPUBLISHER=${CPACK_PACKAGE_VENDOR} -DOUTFILE=${TAVRIX_SETUP_FILE}
          -DMAKENSIS=${TAVRIX_MAKENSIS} -DCPACK=${CMAKE_CPACK_COMMAND} -P ${CMAKE_SOURCE_DIR}/cmake/make_release.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  USES_TERMINAL VERBATIM)
# The programs that the install rules ship.
add_dependencies(release Tavrix tvocomm Login tavroUpdateTool)
