#pragma once
// The accelerator button's decision: run the partner's setup program silently, or ask to install
// it and download it first with the download dialog; nothing while the accelerator runs.
#include <functional>
#include <string>

#include "platform/processes.h"

// Whether a process of that program runs. A bare file name matches any process of that name. A
// path matches a process of its file name whose first module is that path (ignoring case), or
// one that cannot be opened with full access.
bool IsProcessRunning(platform::Processes& processes, const std::string& text);

// Starts the program through the shell with "/silent", in its own folder (the path up to and
// including its last "\"), shown; the process handle is given back at once. Always true.
bool RunSilent(platform::Processes& processes, const std::string& path);

struct AcceleratorTexts {
  std::string setupPath;    // the setup program beside the tool
  std::string processName;  // the accelerator's process
  std::string question;     // asked before the first installation
  std::string caption;      // of that question
};

struct AcceleratorPorts {
  platform::Processes& processes;
  std::function<bool(const std::string& path)> fileExists;
  // A box with the text, the caption and the buttons OK and Cancel; the answer (platform::kAnswerOk...).
  std::function<int(const std::string& text, const std::string& caption)> ask;
  // Runs the download dialog of the setup program modally.
  std::function<void()> runDownloadDialog;
};

// One click of the accelerator button.
void OnAccelerator(const AcceleratorTexts& texts, AcceleratorPorts& ports);
