# libsodium, for the signature checks of updates, as the target tavrix_sodium: Debian's package in
# the native build; in the Windows build compiled from Debian's libsodium source package, which
# scripts/setup fetches into .deps/.
if(WIN32)
  set(TAVRIX_SODIUM_SOURCE "${CMAKE_SOURCE_DIR}/.deps/libsodium-1.0.18/src/libsodium")
  if(NOT EXISTS "${TAVRIX_SODIUM_SOURCE}/sodium/core.c")
    message(FATAL_ERROR "libsodium's source package is missing in ${TAVRIX_SODIUM_SOURCE}: run scripts/setup")
  endif()
  # Its headers, with the one its own configure writes for this version beside them.
  set(VERSION 1.0.18)
  set(SODIUM_LIBRARY_VERSION_MAJOR 10)
  set(SODIUM_LIBRARY_VERSION_MINOR 3)
  set(SODIUM_LIBRARY_MINIMAL_DEF "")
  set(sodium_generated "${CMAKE_BINARY_DIR}/sodium-include")
  file(COPY "${TAVRIX_SODIUM_SOURCE}/include/" DESTINATION "${sodium_generated}" PATTERN "*.in" EXCLUDE)
  configure_file("${TAVRIX_SODIUM_SOURCE}/include/sodium/version.h.in" "${sodium_generated}/sodium/version.h" @ONLY)
  # The parts the signature checks use and those that sodium_init sets up (it picks an implementation
  # of each). Their processor-specific variants choose their instructions themselves and are picked
  # at run time, as in libsodium's own build.
  set(sodium_parts sodium randombytes crypto_generichash crypto_sign crypto_hash crypto_verify crypto_core/ed25519
      crypto_core/salsa crypto_pwhash/argon2 crypto_onetimeauth crypto_scalarmult/curve25519 crypto_stream/chacha20
      crypto_stream/salsa20)
  list(TRANSFORM sodium_parts PREPEND "${TAVRIX_SODIUM_SOURCE}/")
  list(TRANSFORM sodium_parts APPEND "/*.c")
  file(GLOB_RECURSE sodium_sources CONFIGURE_DEPENDS ${sodium_parts})
  add_library(tavrix_sodium STATIC ${sodium_sources})
  target_include_directories(tavrix_sodium SYSTEM PUBLIC "${sodium_generated}")
  target_include_directories(tavrix_sodium PRIVATE "${sodium_generated}/sodium")
  target_compile_definitions(tavrix_sodium PUBLIC SODIUM_STATIC)
  # What libsodium's configure finds for x86-64 MinGW-w64.
  target_compile_definitions(tavrix_sodium PRIVATE
    CONFIGURED=1 NATIVE_LITTLE_ENDIAN=1 HAVE_TI_MODE=1 HAVE_CPUID=1 HAVE_INLINE_ASM=1 CPU_UNALIGNED_ACCESS=1
    HAVE_ATOMIC_OPS=1 HAVE_ALLOCA=1 HAVE_C_VARARRAYS=1 HAVE_PTHREAD=1 TLS=_Thread_local
    HAVE_MMINTRIN_H=1 HAVE_EMMINTRIN_H=1 HAVE_PMMINTRIN_H=1 HAVE_TMMINTRIN_H=1 HAVE_SMMINTRIN_H=1
    HAVE_AVXINTRIN_H=1 HAVE_AVX2INTRIN_H=1 HAVE_AVX512FINTRIN_H=1 HAVE_WMMINTRIN_H=1 HAVE_RDRAND=1 HAVE_INTRIN_H=1)
  # Someone else's code, built with the flags of its own build: its warnings are not ours to fix.
  target_compile_options(tavrix_sodium PRIVATE -w -O2 -fvisibility=hidden -fno-strict-aliasing -fno-strict-overflow
                                               -pthread)
  # Its random numbers come from advapi32; its locks from winpthread.
  target_link_libraries(tavrix_sodium PUBLIC advapi32 -pthread)
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
  add_library(tavrix_sodium INTERFACE)
  target_link_libraries(tavrix_sodium INTERFACE PkgConfig::SODIUM)
endif()
