// Progress messages to a real window: sent from the download worker, handled on the window's
// thread while that thread waits for messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "net/http_download.h"
#include "tests/net/net_peers.h"
#include "tests/temp_dir.h"

namespace {

constexpr UINT kProgressMessage = 0x0D64;
// Posted to the thread rather than the window, so it arrives with no window and ends the loop
// instead of being dispatched.
constexpr UINT kWorkerDone = WM_APP + 1;

struct Received {
  WPARAM wParam;
  DownloadProgress record;
  DWORD thread;
};
// Global because the window procedure is a plain callback; it is filled only on the window's
// thread and read after the worker has joined.
std::vector<Received> g_received;

LRESULT CALLBACK ProgressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kProgressMessage) return DefWindowProcA(window, message, wParam, lParam);
  // The record is copied while the message is handled; the pointer is not kept.
  g_received.push_back({wParam, *reinterpret_cast<const DownloadProgress*>(lParam), GetCurrentThreadId()});
  return 1;
}

HWND CreateProgressWindow() {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = ProgressWindowProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "TavrixProgressTest";
  RegisterClassA(&windowClass);
  // HWND_MESSAGE makes a message-only window, never shown.
  return CreateWindowExA(0, "TavrixProgressTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance,
                         nullptr);
}

TEST(WindowProgress, RecordsArriveOnTheWindowsThread) {
  ASSERT_TRUE(Peers().has_value()) << "TAVRIX_NET_PEERS names no running peers: run the tests through ctest";
  const HWND window = CreateProgressWindow();
  ASSERT_NE(window, nullptr);
  TempDir dir;
  CHttpDownload engine;
  engine.m_dwBlockPause = 0;
  platform::WindowMessageTarget target(window);
  // Every record is expected below with wParam 2 and user3 6.
  engine.SetNotify(&target, kProgressMessage, 4, 5, 6, 1);
  ASSERT_EQ(engine.m_bNotify, 1);

  int result = -1;
  const DWORD windowThread = GetCurrentThreadId();
  std::thread worker([&] {
    result = engine.Download(ServiceUrl("/files/data.bin"), dir.File("data.bin"), 0);
    PostThreadMessageA(windowThread, kWorkerDone, 0, 0);
  });
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0 && message.message != kWorkerDone) DispatchMessageA(&message);
  worker.join();

  EXPECT_EQ(result, kDownloadDone);
  ASSERT_GE(g_received.size(), 4u);
  EXPECT_EQ(g_received[0].record.kind, kProgressStart);
  EXPECT_EQ(g_received[1].record.kind, kProgressSize);
  EXPECT_EQ(g_received[2].record.kind, kProgressData);
  EXPECT_EQ(g_received.back().record.done, 12000u);
  for (const Received& r : g_received) {
    EXPECT_EQ(r.wParam, 2u);
    EXPECT_EQ(r.thread, windowThread);
    EXPECT_EQ(r.record.user3, 6u);
  }

  DestroyWindow(window);
  // With the window destroyed, the same call must leave notification off.
  engine.SetNotify(&target, kProgressMessage, 4, 5, 6, 1);  // the window is gone
  EXPECT_EQ(engine.m_bNotify, 0);
}

}  // namespace
