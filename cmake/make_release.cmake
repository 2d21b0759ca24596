# Makes the release: the portable zip by CPack, then the per-user installer from a staging folder
# that the same install rules fill, with the staged files listed for the NSIS script, its bitmaps
# drawn and makensis run; the zip and the updater, as served for download, are signed with
# scripts/sign-release when a secret key is at hand: $ENV{TAVRIX_SIGNING_KEY}, else TEST_KEY (a
# build with test signing). Run by the release target with BUILD_DIR, SOURCE_DIR, VERSION,
# PUBLISHER, OUTFILE, MAKENSIS, CPACK, RELEASE_NAME, BUILD_NUMBER, UPDATER_VERSION and TEST_KEY
# (empty without test signing) defined.
#
# Both strip the programs; strip stamps a PE file with the time SOURCE_DATE_EPOCH gives (else the
# current time), so one time for both makes the zip's and the installer's programs the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  string(TIMESTAMP now "%s" UTC)
  set(ENV{SOURCE_DATE_EPOCH} ${now})
endif()
execute_process(COMMAND "${CPACK}" --config "${BUILD_DIR}/CPackConfig.cmake" WORKING_DIRECTORY "${BUILD_DIR}"
                COMMAND_ERROR_IS_FATAL ANY)

set(work "${BUILD_DIR}/installer")
set(stage "${work}/stage")
file(REMOVE_RECURSE "${work}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${stage}" --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${stage}" "${stage}/*")
list(SORT files)
set(install_lines "")
set(remove_lines "")
set(size 0)
foreach(name IN LISTS files)
  if(name MATCHES "/")
    message(FATAL_ERROR "The installer takes the files of one folder; the install rules made ${name}")
  endif()
  string(APPEND install_lines "  File \"${stage}/${name}\"\n")
  string(APPEND remove_lines "  Delete \"$INSTDIR\\${name}\"\n")
  file(SIZE "${stage}/${name}" bytes)
  math(EXPR size "${size} + ${bytes}")
endforeach()
math(EXPR size_kb "(${size} + 1023) / 1024")
file(WRITE "${work}/files.nsh"
     "; The staged files, written by make_release.cmake.\n"
     "!define SIZE_KB ${size_kb}\n"
     "!macro TAVRIX_INSTALL_FILES\n${install_lines}!macroend\n"
     "!macro TAVRIX_REMOVE_FILES\n${remove_lines}!macroend\n")

execute_process(COMMAND bash "${SOURCE_DIR}/packaging/installer_art.sh" "${SOURCE_DIR}/res/images" "${work}/art"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${MAKENSIS}" -INPUTCHARSET UTF8 -V2 "-DVERSION=${VERSION}" "-DPUBLISHER=${PUBLISHER}"
                        "-DFILES=${work}/files.nsh" "-DART=${work}/art" "-DICON=${SOURCE_DIR}/res/images/tavrix_128.ico"
                        "-DOUTFILE=${OUTFILE}" "${SOURCE_DIR}/packaging/tavrix.nsi"
                COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Installer: ${OUTFILE}")

set(package "${BUILD_DIR}/package")
set(signing_key "$ENV{TAVRIX_SIGNING_KEY}")
if(signing_key STREQUAL "")
  set(signing_key "${TEST_KEY}")
endif()
if(signing_key STREQUAL "")
  message(WARNING "The release is not signed: the updater refuses it. Set TAVRIX_SIGNING_KEY to the publisher's "
                  "secret key (see the README).")
  return()
endif()
# The updater as the update check downloads it, beside the zip.
file(COPY_FILE "${stage}/tavroUpdateTool.exe" "${package}/tavroUpdateTool.exe")
foreach(signed IN ITEMS "${RELEASE_NAME}.zip:${BUILD_NUMBER}" "tavroUpdateTool.exe:${UPDATER_VERSION}")
  string(REPLACE ":" ";" signed "${signed}")
  list(GET signed 0 name)
  list(GET signed 1 build)
  execute_process(COMMAND bash "${SOURCE_DIR}/scripts/sign-release" "${signing_key}" "${package}/${name}" "${build}"
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
