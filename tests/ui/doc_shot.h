#pragma once
// Pictures for the documentation: with TAVRIX_DOC_SHOTS naming a folder, a test saves what it
// shows there.
#include <cstdlib>
#include <string>

#include "tests/ui/gallery/screen_capture.h"

inline void SaveDocShot(const RECT& area, const char* name) {
  const char* folder = std::getenv("TAVRIX_DOC_SHOTS");
  if (folder != nullptr && *folder != '\0') SaveScreenPicture(area, std::string(folder) + "\\" + name);
}
