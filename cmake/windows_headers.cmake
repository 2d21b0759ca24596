# Every source of the Windows code parses windows.h, GDI+ and the same standard headers. They are
# compiled once, as the precompiled header of tavrix_windows_headers, which each target of Windows
# code reuses (tavrix_use_windows_headers); a portable source in such a target skips it
# (SKIP_PRECOMPILE_HEADERS) and never sees the Windows headers.
add_library(tavrix_windows_headers OBJECT ${CMAKE_SOURCE_DIR}/platform/win32/windows_headers.cpp)
target_precompile_headers(tavrix_windows_headers PRIVATE
  <winsock2.h> <windows.h> <commctrl.h> <gdiplus.h>
  <algorithm> <atomic> <chrono> <cstdint> <functional> <map> <memory> <mutex> <optional> <string> <string_view>
  <thread> <utility> <vector>)

function(tavrix_use_windows_headers)
  foreach(target IN LISTS ARGN)
    target_precompile_headers(${target} REUSE_FROM tavrix_windows_headers)
  endforeach()
endfunction()
