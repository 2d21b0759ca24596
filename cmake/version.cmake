# The release's version lives once, in project(); everything that names it is generated from it
# into build/<preset>/version/: the C++ and resource-script header, the programs' manifest and
# version resources. Targets that need them link tavrix_version.
if(NOT PROJECT_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "project() must name four numbers (major.minor.patch.build), not '${PROJECT_VERSION}'")
endif()
# Windows keeps each number of a file version in 16 bits.
foreach(part MAJOR MINOR PATCH TWEAK)
  if(PROJECT_VERSION_${part} GREATER 65535)
    message(FATAL_ERROR "each number of the version must be at most 65535: '${PROJECT_VERSION}'")
  endif()
endforeach()

set(TAVRIX_VERSION_DIR "${CMAKE_BINARY_DIR}/version")

# The version resource script of one shipped file.
function(tavrix_version_resource script VERSION_PROGRAM VERSION_FILE VERSION_FILE_TYPE VERSION_DESCRIPTION)
  configure_file("${CMAKE_SOURCE_DIR}/res/version.rc.in" "${TAVRIX_VERSION_DIR}/${script}" @ONLY)
endfunction()

configure_file("${CMAKE_CURRENT_LIST_DIR}/tavrix_version.h.in" "${TAVRIX_VERSION_DIR}/tavrix_version.h" @ONLY)
set(TAVRIX_VERSION_FILES "${TAVRIX_VERSION_DIR}/tavrix_version.h")

if(WIN32)
  configure_file("${CMAKE_SOURCE_DIR}/res/tavrix.manifest.in" "${TAVRIX_VERSION_DIR}/tavrix.manifest" @ONLY)
  list(APPEND TAVRIX_VERSION_FILES "${TAVRIX_VERSION_DIR}/tavrix.manifest")
  # The version resource of each shipped program.
  tavrix_version_resource(version.rc Tavrix Tavrix.exe VFT_APP "飞车Tavrix")
  tavrix_version_resource(updater_version.rc tavroUpdateTool tavroUpdateTool.exe VFT_APP "飞车Tavrix 升级程序")
  tavrix_version_resource(login_version.rc Login Login.dll VFT_DLL "飞车Tavrix 登录")
  list(APPEND TAVRIX_VERSION_FILES "${TAVRIX_VERSION_DIR}/version.rc" "${TAVRIX_VERSION_DIR}/updater_version.rc"
       "${TAVRIX_VERSION_DIR}/login_version.rc")
endif()

add_library(tavrix_version INTERFACE)
target_include_directories(tavrix_version INTERFACE "${TAVRIX_VERSION_DIR}")
