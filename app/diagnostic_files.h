#pragma once
// Where a saved diagnostic goes: the folder "Diagnostics" beside the executable, a picture and a
// text under one name made of the moment, never over an earlier diagnostic.
#include <string>

constexpr const char* kDiagnosticsFolder = "Diagnostics";

struct SavedDiagnostic {
  std::string stem;  // the name both files got, without their endings
  bool text = false;
  bool picture = false;
};

// Writes <folder><stem>.txt and, when png holds a picture, <folder><stem>.png; `folder` ends with
// the path separator and is made when missing. A stem an earlier diagnostic has taken becomes
// "<stem>-2", "<stem>-3" and so on.
SavedDiagnostic SaveDiagnosticFiles(const std::string& folder, const std::string& stem, const std::string& text,
                                    const std::string& png);
