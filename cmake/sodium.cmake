# libsodium, for the signature checks of updates, as the target tavrix_sodium: Debian's package in
# the native build; in the Windows build the static library that scripts/setup builds from Debian's
# libsodium source package into .deps/.
if(WIN32)
  set(TAVRIX_SODIUM_PREFIX "${CMAKE_SOURCE_DIR}/.deps/libsodium-mingw64")
  if(NOT EXISTS "${TAVRIX_SODIUM_PREFIX}/lib/libsodium.a")
    message(FATAL_ERROR "libsodium for MinGW-w64 is missing in ${TAVRIX_SODIUM_PREFIX}: run scripts/setup")
  endif()
  add_library(tavrix_sodium STATIC IMPORTED)
  set_target_properties(tavrix_sodium PROPERTIES
    IMPORTED_LOCATION "${TAVRIX_SODIUM_PREFIX}/lib/libsodium.a"
    INTERFACE_INCLUDE_DIRECTORIES "${TAVRIX_SODIUM_PREFIX}/include"
    INTERFACE_COMPILE_DEFINITIONS SODIUM_STATIC
    # Its random numbers come from advapi32; its locks from winpthread (-pthread).
    INTERFACE_LINK_LIBRARIES "advapi32;-pthread")
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
  add_library(tavrix_sodium INTERFACE)
  target_link_libraries(tavrix_sodium INTERFACE PkgConfig::SODIUM)
endif()
