/*
 * Helps a test poll and act on the windows of another process. WaitUntil is the polling loop the
 * other helpers and the tests build on. The finders walk top-level windows and keep those owned by
 * the given process, visible, and of the wanted class. Texts are read with WM_GETTEXT, and input
 * is posted rather than sent, so no call waits on the target's message loop.
 */
#include "tests/e2e/tool_windows.h"

#include <utility>

// The condition is tried before the deadline is looked at, so one that already holds returns true
// at once even with a zero time-out; after that it is tried every 50 ms.
bool WaitUntil(DWORD milliseconds, const std::function<bool()>& condition) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  while (!condition()) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(50);
  }
  return true;
}

HWND FindProcessDialog(DWORD processId, const std::function<bool(HWND)>& accept) {
  struct Search {
    DWORD processId;
    const std::function<bool(HWND)>* accept;
    HWND found;
  } search{processId, &accept, nullptr};
  // The callback returns FALSE at the first accepted dialog, which stops the enumeration, so the
  // earliest match in the enumeration order wins.
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        char className[16] = {};
        GetClassNameA(window, className, sizeof className);
        if (owner != s.processId || !IsWindowVisible(window) || std::string(className) != "#32770") return TRUE;
        if (!(*s.accept)(window)) return TRUE;
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string WindowText(HWND window) {
  char text[1024] = {};
  // Texts longer than 1023 characters come back cut to that length.
  SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
  return text;
}

std::string MessageBoxText(HWND box) {
  // Only Static children are compared; a longer text replaces the kept one, so on a tie the
  // earlier stays, and a box without static text gives "".
  std::pair<std::string, HWND> longest{"", box};
  EnumChildWindows(
      box,
      [](HWND child, LPARAM param) -> BOOL {
        auto& best = *reinterpret_cast<std::pair<std::string, HWND>*>(param);
        char className[16] = {};
        GetClassNameA(child, className, sizeof className);
        if (lstrcmpiA(className, "Static") != 0) return TRUE;
        const std::string text = WindowText(child);
        if (text.size() > best.first.size()) best.first = text;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&longest));
  return longest.first;
}

void ClickButton(HWND dialog, int id) { PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void PostKeyDown(HWND window, UINT vk) {
  const UINT scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
  // lParam carries a repeat count of 1 in the low word and the scan code from bit 16, e.g.
  // VK_RETURN with scan 0x1C gives 0x001C0001.
  PostMessageA(window, WM_KEYDOWN, vk, static_cast<LPARAM>(1 | (scan << 16)));
}

POINT WindowCentre(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

HWND ShownWindowOfClass(DWORD processId, const char* className) {
  // A null parent searches top-level windows; each call resumes after the last one found, until a
  // visible one owned by the process turns up.
  for (HWND window = FindWindowExA(nullptr, nullptr, className, nullptr); window != nullptr;
       window = FindWindowExA(nullptr, window, className, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == processId && IsWindowVisible(window)) return window;
  }
  return nullptr;
}

HWND ShownMenu(DWORD processId) { return ShownWindowOfClass(processId, "#32768"); }

bool CloseWindowsTitled(const std::string& part, DWORD milliseconds) {
  return WaitUntil(milliseconds, [&] {
    // Each poll closes every visible match in z-order and counts as a success if it closed any; an
    // empty `part` matches every visible window.
    bool closed = false;
    for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
      if (!IsWindowVisible(w) || WindowText(w).find(part) == std::string::npos) continue;
      PostMessageA(w, WM_CLOSE, 0, 0);
      closed = true;
    }
    return closed;
  });
}

POINT MenuItemPoint(HWND menu, int index, int count) {
  RECT r{};
  GetWindowRect(menu, &r);
  // The item's vertical centre is top + height·(2·index+1)/(2·count); e.g. height 90, 3 items,
  // index 1 gives top + 45.
  return POINT{(r.left + r.right) / 2, r.top + (r.bottom - r.top) * (2 * index + 1) / (2 * count)};
}
