#pragma once
// Starting the game from Config.ini's GamePath, the path dialog's Save and Browse rules, and the
// game's screenshot folder. Windows are named by their handles; the dialogs come in as callbacks.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/shell.h"

// Where the game's installation leaves its launcher's path (HKEY_LOCAL_MACHINE).
inline constexpr char kGameRegistryKey[] = "SOFTWARE\\Classes\\QQSPeed";
inline constexpr char kGameRegistryValue[] = "URL Protocol";
inline constexpr std::size_t kGameRegistryMaxBytes = 256;

// What the file-open dialog of Browse is given.
inline constexpr char kLauncherExtension[] = "exe";
inline constexpr char kLauncherFileName[] = "QQSpeed_Launch.exe";
inline constexpr char kLauncherFilter[] = "Support Files (*.exe)|*.exe|";

// Runs the path dialog modally; its only result is what it leaves in Config.ini.
using RunPathDialogFunction = std::function<void()>;
// Lets the user choose a file, starting in the folder given ("" for the dialog's own default);
// nothing when the user cancels.
using ChooseFileFunction = std::function<std::optional<std::string>(const std::string& firstFolder)>;

// The stored launcher path, empty when not set.
std::string ReadGamePath();

// Hands the stored launcher to the shell. A stored file that has disappeared is reported and
// cleared; with no path the path dialog runs, and a path it stored is started at once.
// gamePathCopy is the main window's copy, refreshed from the file.
void StartGame(platform::Shell& shell, std::uintptr_t mainWindow, std::string& gamePathCopy,
               const RunPathDialogFunction& runPathDialog);

// Save of the path dialog: an existing file is stored and true returned (the dialog closes);
// otherwise the user is told and nothing is written.
bool SaveGamePath(platform::Shell& shell, std::uintptr_t pathDialog, const std::string& typed);

// The folder part of the game's registry hint, the first folder of Browse; empty when unknown.
std::string BrowseFirstFolder(platform::Shell& shell);

// Browse of the path dialog: a chosen existing file is stored at once and returned for the edit
// field; a chosen name that does not exist is reported; a cancel does nothing.
std::optional<std::string> BrowseGamePath(platform::Shell& shell, std::uintptr_t pathDialog,
                                          const ChooseFileFunction& chooseFile);

// The filter of a file dialog, "|" separated, in the API's form: each "|" a zero, one more at the end.
std::string FileDialogFilter(const std::string& filter);

// Opens the documents folder's "QQ飞车" folder in the file browser; it is neither tested nor created.
void OpenScreenshotFolder(platform::Shell& shell);
