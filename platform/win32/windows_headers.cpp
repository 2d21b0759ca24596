// The source the Windows code's precompiled headers are built with (cmake/windows_headers.cmake).
