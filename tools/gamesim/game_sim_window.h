#pragma once
// The simulated game's window: class "GAMEAPP", the scripted screens, the room-name field, and a
// log of every key, sent key message, click and paste it receives.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/gamesim/game_screens.h"
#include "tools/gamesim/log_record.h"
#include "tools/gamesim/sim_options.h"
#include "tools/gamesim/sim_script.h"

// WM_COPYDATA identifier of a command text sent by a test.
constexpr ULONG_PTR kSimCommandData = 0x47534D31;

class GameSimWindow {
 public:
  GameSimWindow(const SimOptions& options, std::vector<ScriptStep> script);
  ~GameSimWindow();
  GameSimWindow(const GameSimWindow&) = delete;
  GameSimWindow& operator=(const GameSimWindow&) = delete;

  // Creates the window and runs until it closes; the exit code.
  int Run();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

  void Log(LogRecord record);
  void LogKey(UINT message, WPARAM wParam, LPARAM lParam, const char* target);
  void LogMouse(UINT message, POINT client, const char* target);
  void LogPaste();
  bool Execute(const std::string& text);
  void Apply(const SimCommand& command);
  void RunDueSteps();
  void TrackReadyKeys(UINT message, WPARAM vk);
  ScreenFrame Frame() const;
  void Redraw();
  void Paint();

  SimOptions options_;
  std::vector<ScriptStep> script_;
  std::size_t nextStep_ = 0;
  ULONGLONG startTime_ = GetTickCount64();
  std::FILE* log_ = nullptr;
  HWND window_ = nullptr;
  HWND field_ = nullptr;
  WNDPROC fieldProc_ = nullptr;
  HFONT fieldFont_ = nullptr;
  ScreenContent content_;
  std::vector<std::uint32_t> pixels_;
  int pixelsWidth_ = 0;
  int pixelsHeight_ = 0;
  bool escapeSeen_ = false;
};
