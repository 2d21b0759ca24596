# A release is a zip of the folder the programs ship in, its files at the archive's top: the
# updater installs exactly such an archive.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME Tavrix)
set(CPACK_PACKAGE_VENDOR Tavrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# A build that trusts the test key must never pass for a release: its files say so in their names.
set(TAVRIX_RELEASE_NAME "Tavrix-${PROJECT_VERSION}-win64")
if(TAVRIX_TEST_SIGNING)
  string(APPEND TAVRIX_RELEASE_NAME "-test-signed")
endif()
set(CPACK_PACKAGE_FILE_NAME "${TAVRIX_RELEASE_NAME}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
# The programs ship without their symbols.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
include(CPack)
include(cmake/Installer.cmake)
