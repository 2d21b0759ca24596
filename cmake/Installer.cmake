# The release: the portable zip (CPack) and the per-user Windows installer (NSIS), both made from
# the same install rules into build/<preset>/package/ by one target, with the zip and the updater
# signed for their downloads when TAVRIX_SIGNING_KEY names the publisher's secret key (in a build
# with test signing, by default with the test key):
#   TAVRIX_SIGNING_KEY=<secret key> cmake --build --preset win64-release --target release
find_program(TAVRIX_MAKENSIS makensis)
find_program(TAVRIX_CONVERT convert)
if(NOT TAVRIX_MAKENSIS OR NOT TAVRIX_CONVERT)
  message(STATUS "makensis or ImageMagick's convert missing: no release target (run scripts/setup)")
  return()
endif()

# The updater's number, which its signature names, is the one the release ships in ToolVer.ini.
file(STRINGS "${CMAKE_SOURCE_DIR}/companions/updater/ToolVer.ini" updater_version REGEX "^ver=[0-9]+")
string(REGEX REPLACE "^ver=([0-9]+).*" "\\1" TAVRIX_UPDATER_VERSION "${updater_version}")

set(TAVRIX_SETUP_FILE "${CPACK_PACKAGE_DIRECTORY}/${TAVRIX_RELEASE_NAME}-setup.exe")
add_custom_target(release
  COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
          -DVERSION=${PROJECT_VERSION} -DPUBLISHER=${CPACK_PACKAGE_VENDOR} -DOUTFILE=${TAVRIX_SETUP_FILE}
          -DRELEASE_NAME=${TAVRIX_RELEASE_NAME} -DBUILD_NUMBER=${PROJECT_VERSION_TWEAK}
          -DUPDATER_VERSION=${TAVRIX_UPDATER_VERSION} -DTEST_KEY=${TAVRIX_TEST_KEY}
          -DMAKENSIS=${TAVRIX_MAKENSIS} -DCPACK=${CMAKE_CPACK_COMMAND} -P ${CMAKE_SOURCE_DIR}/cmake/make_release.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  USES_TERMINAL VERBATIM)
# The programs that the install rules ship.
add_dependencies(release Tavrix tvocomm Login tavroUpdateTool)
