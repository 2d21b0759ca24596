# Import libraries that load their DLL at the first call into it instead of at the program's start:
# the DLLs that nothing needs before the main window's first frame (the shell, the common dialogs,
# WinINet, Winsock, OLE and its automation types) then cost nothing at start-up. Each is made at configure time from MinGW-w64's import
# library (its function names) with dlltool, as the target tavrix::delay_<name>.
find_program(TAVRIX_NM NAMES x86_64-w64-mingw32-nm REQUIRED)
find_program(TAVRIX_DLLTOOL NAMES x86_64-w64-mingw32-dlltool REQUIRED)

function(tavrix_delay_import name)
  find_library(import_${name} NAMES ${name} REQUIRED NO_CACHE)
  set(folder "${CMAKE_BINARY_DIR}/delay_imports")
  file(MAKE_DIRECTORY "${folder}")
  execute_process(COMMAND "${TAVRIX_NM}" "${import_${name}}" OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL " I __imp_[A-Za-z0-9_]+" imports "${symbols}")
  list(TRANSFORM imports REPLACE " I __imp_" "")
  list(REMOVE_DUPLICATES imports)
  list(JOIN imports "\n" exports)
  file(WRITE "${folder}/${name}.def" "LIBRARY ${name}.dll\nEXPORTS\n${exports}\n")
  execute_process(COMMAND "${TAVRIX_DLLTOOL}" --input-def "${folder}/${name}.def" --output-delaylib
                          "${folder}/lib${name}_delay.a" --dllname "${name}.dll" COMMAND_ERROR_IS_FATAL ANY)
  add_library(tavrix::delay_${name} STATIC IMPORTED GLOBAL)
  set_target_properties(tavrix::delay_${name} PROPERTIES IMPORTED_LOCATION "${folder}/lib${name}_delay.a"
                                                         INTERFACE_LINK_LIBRARIES delayimp)
endfunction()

foreach(name shell32 comdlg32 wininet ws2_32 ole32 oleaut32)
  tavrix_delay_import(${name})
endforeach()
