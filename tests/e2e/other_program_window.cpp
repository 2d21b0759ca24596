/*
 * Runs a window on its own thread, shown without taking focus, and counts the WM_KEYDOWN messages
 * it gets per virtual key, so a test can check whether keys reached it. The constructor starts the
 * thread and blocks until the window and its message queue exist. The destructor posts WM_QUIT to
 * that thread and joins it. The thread destroys the window itself once its loop ends, because a
 * window can only be destroyed by the thread that created it.
 */
#include "tests/e2e/other_program_window.h"

OtherProgramWindow::OtherProgramWindow() {
  thread_ = std::thread([this] { Run(); });
  while (!ready_) Sleep(10);
}

OtherProgramWindow::~OtherProgramWindow() {
  PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
  thread_.join();
}

LRESULT CALLBACK OtherProgramWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // This is null for the messages sent while CreateWindowExA runs, before Run stores the pointer;
  // those messages pass through uncounted.
  auto* self = reinterpret_cast<OtherProgramWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self != nullptr && message == WM_KEYDOWN) ++self->keyDowns_[wParam & 0xFF];
  return DefWindowProcA(window, message, wParam, lParam);
}

void OtherProgramWindow::Run() {
  threadId_ = GetCurrentThreadId();
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "TavrixTestOtherProgram";
  RegisterClassA(&windowClass);
  window_ = CreateWindowExA(0, windowClass.lpszClassName, "another program", WS_OVERLAPPEDWINDOW, 1100, 40, 160, 120,
                            nullptr, nullptr, windowClass.hInstance, nullptr);
  SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ShowWindow(window_, SW_SHOWNOACTIVATE);
  // The message queue exists once the window does, so the quit message cannot be lost.
  ready_ = true;
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  DestroyWindow(window_);
}
