# Makes the per-user installer: installs the build into a staging folder by its install rules (the
# rules the zip is made by), lists the staged files for the NSIS script, draws its bitmaps and
# runs makensis. Run by the release target with BUILD_DIR, SOURCE_DIR, VERSION, PUBLISHER, OUTFILE
# and MAKENSIS defined.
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
     "; The staged files, written by make_installer.cmake.\n"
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
