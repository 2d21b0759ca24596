# zlib and minizip, for the zip archives that the updater and the bonus tools unpack, as the
# target tavrix_zip: Debian's packages in the native build; in the Windows build compiled from
# Debian's zlib source package, which scripts/setup fetches into .deps/.
if(WIN32)
  set(TAVRIX_ZLIB_SOURCE "${CMAKE_SOURCE_DIR}/.deps/zlib-1.2.13.dfsg")
  if(NOT EXISTS "${TAVRIX_ZLIB_SOURCE}/contrib/minizip/unzip.c")
    message(FATAL_ERROR "zlib's source package is missing in ${TAVRIX_ZLIB_SOURCE}: run scripts/setup")
  endif()
  set(zlib_parts adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees
      uncompr zutil)
  list(TRANSFORM zlib_parts PREPEND "${TAVRIX_ZLIB_SOURCE}/")
  list(TRANSFORM zlib_parts APPEND ".c")
  set(minizip_parts ioapi iowin32 unzip zip)
  list(TRANSFORM minizip_parts PREPEND "${TAVRIX_ZLIB_SOURCE}/contrib/minizip/")
  list(TRANSFORM minizip_parts APPEND ".c")
  add_library(tavrix_zip STATIC ${zlib_parts} ${minizip_parts})
  target_include_directories(tavrix_zip SYSTEM PUBLIC "${TAVRIX_ZLIB_SOURCE}" "${TAVRIX_ZLIB_SOURCE}/contrib/minizip")
  # Someone else's code: its warnings are not ours to fix.
  target_compile_options(tavrix_zip PRIVATE -w)
else()
  find_package(ZLIB REQUIRED)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
  add_library(tavrix_zip INTERFACE)
  target_link_libraries(tavrix_zip INTERFACE PkgConfig::MINIZIP ZLIB::ZLIB)
endif()
