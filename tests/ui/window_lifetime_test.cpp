// A window's end while it is in use: a modal run whose window is destroyed by another path, and
// window objects that delete themselves while one of their messages is being handled.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <thread>

#include "tests/ui/test_windows.h"
#include "tests/ui/ui_test_resource.h"
#include "ui/framework/dialog.h"

namespace {

class HookDialog : public CDialog {
 public:
  explicit HookDialog(CWnd* parent = nullptr) : CDialog(IDD_TEST_CONTROLS, parent) {}
  std::function<void(HookDialog&)> onInit;

 protected:
  BOOL OnInitDialog() override {
    if (onInit) onInit(*this);
    return TRUE;
  }
};

// Ends a modal run after three seconds through a thread timer, so that a run that would wait
// for ever ends with its own result instead of blocking the tests.
constexpr INT_PTR kRescued = 9999;
CDialog* g_rescued = nullptr;

class RunRescue {
 public:
  explicit RunRescue(CDialog& dialog) : m_id(::SetTimer(nullptr, 0, 3000, &Fire)) { g_rescued = &dialog; }
  ~RunRescue() {
    ::KillTimer(nullptr, m_id);
    g_rescued = nullptr;
  }
  RunRescue(const RunRescue&) = delete;
  RunRescue& operator=(const RunRescue&) = delete;

 private:
  static void CALLBACK Fire(HWND, UINT, UINT_PTR, DWORD) {
    if (g_rescued != nullptr) g_rescued->EndDialog(static_cast<int>(kRescued));
  }
  UINT_PTR m_id;
};

TEST(WindowLifetime, ModalRunEndsWhenItsWindowIsDestroyedByAnotherPath) {
  struct Case {
    const char* name;
    // Arms the destruction of the running dialog; the parent is a modeless dialog of its own.
    std::function<void(HookDialog& dialog, HookDialog& parent, std::thread& worker)> arm;
  };
  const Case cases[] = {
      {"DestroyWindow in a handler",
       [](HookDialog& d, HookDialog&, std::thread&) {
         d.OnTimer(7, [&d] { ::DestroyWindow(d.m_hWnd); });
         d.SetTimer(7, 20);
       }},
      {"its parent destroyed",
       [](HookDialog& d, HookDialog& parent, std::thread&) {
         d.OnTimer(7, [&parent] { parent.DestroyWindow(); });
         d.SetTimer(7, 20);
       }},
      {"DestroyWindow while a message sent by another thread is handled",
       [](HookDialog& d, HookDialog&, std::thread& worker) {
         d.OnMessage(WM_APP, [&d](WPARAM, LPARAM) {
           ::DestroyWindow(d.m_hWnd);
           return LRESULT{0};
         });
         HWND window = d.m_hWnd;
         worker = std::thread([window] { ::SendMessageA(window, WM_APP, 0, 0); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HookDialog parent;
    ASSERT_TRUE(parent.Create());
    HWND parentWindow = parent.m_hWnd;
    HookDialog dialog(&parent);
    std::thread worker;
    HWND window = nullptr;
    dialog.onInit = [&](HookDialog& d) {
      window = d.m_hWnd;
      c.arm(d, parent, worker);
    };
    INT_PTR result = 0;
    {
      RunRescue rescue(dialog);
      result = dialog.DoModal();
    }
    if (worker.joinable()) worker.join();
    EXPECT_EQ(result, -1) << "the run ends as soon as the window is gone";
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(dialog.m_hWnd, nullptr);
    if (IsWindow(parentWindow)) {
      EXPECT_TRUE(IsWindowEnabled(parentWindow)) << "the parent is enabled again";
      parent.DestroyWindow();
    }
    PumpMessages();
  }
}

TEST(WindowLifetime, EndDialogBeforeTheWindowIsDestroyedKeepsItsResult) {
  HookDialog dialog;
  dialog.onInit = [](HookDialog& d) {
    d.OnTimer(7, [&d] {
      d.EndDialog(5);
      ::DestroyWindow(d.m_hWnd);
    });
    d.SetTimer(7, 20);
  };
  RunRescue rescue(dialog);
  EXPECT_EQ(dialog.DoModal(), 5);
}

// A modeless window object that may delete itself, allocated in storage that is never given
// back: at its deletion the bytes the destructors left are noted, so that any later write through
// the dead object shows as a change of them.
class SelfDeletingWindow : public CDialog {
 public:
  SelfDeletingWindow() : CDialog(IDD_TEST_CONTROLS) {}
  bool deleteAfterLastMessage = false;

  static void* operator new(std::size_t size);
  static void operator delete(void* object);

 protected:
  void PostNcDestroy() override {
    if (deleteAfterLastMessage) delete this;
  }
};

struct Grave {
  alignas(SelfDeletingWindow) unsigned char storage[sizeof(SelfDeletingWindow)];
  unsigned char atDeletion[sizeof(SelfDeletingWindow)];
  bool inUse = false;
  bool deleted = false;
  bool Untouched() const { return std::memcmp(storage, atDeletion, sizeof storage) == 0; }
};
Grave g_grave;

void* SelfDeletingWindow::operator new(std::size_t size) {
  if (size > sizeof g_grave.storage || g_grave.inUse) throw std::bad_alloc();
  g_grave.inUse = true;
  g_grave.deleted = false;
  return g_grave.storage;
}

void SelfDeletingWindow::operator delete(void*) {
  std::memcpy(g_grave.atDeletion, g_grave.storage, sizeof g_grave.storage);
  g_grave.inUse = false;
  g_grave.deleted = true;
}

TEST(WindowLifetime, NothingOfAWindowObjectIsUsedAfterAHandlerDeletesIt) {
  struct Case {
    const char* name;
    bool deleteAfterLastMessage;
    std::function<void(SelfDeletingWindow&)> arm;
    UINT message;  // sent to the window; 0: the window is destroyed from outside
  };
  const auto deleteItself = [](SelfDeletingWindow& w) {
    w.OnMessage(WM_APP, [&w](WPARAM, LPARAM) {
      delete &w;
      return LRESULT{0};
    });
  };
  const Case cases[] = {
      {"deleted by its own handler", false, deleteItself, WM_APP},
      {"deleted by a handler within another of its handlers", false,
       [&](SelfDeletingWindow& w) {
         deleteItself(w);
         w.OnMessage(WM_APP + 1, [&w](WPARAM, LPARAM) { return w.SendMessage(WM_APP); });
       },
       WM_APP + 1},
      {"destroyed by its own handler, deleted after its last message", true,
       [](SelfDeletingWindow& w) {
         w.OnMessage(WM_APP, [&w](WPARAM, LPARAM) {
           w.DestroyWindow();
           return LRESULT{0};
         });
       },
       WM_APP},
      {"destroyed by its timer, deleted after its last message", true,
       [](SelfDeletingWindow& w) { w.OnTimer(3, [&w] { w.DestroyWindow(); }); }, WM_TIMER},
      {"destroyed from outside, deleted after its last message", true, [](SelfDeletingWindow&) {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* window = new SelfDeletingWindow;
    window->deleteAfterLastMessage = c.deleteAfterLastMessage;
    ASSERT_TRUE(window->Create());
    HWND handle = window->m_hWnd;
    c.arm(*window);
    if (c.message == 0) {
      ::DestroyWindow(handle);
    } else {
      ::SendMessageA(handle, c.message, c.message == WM_TIMER ? 3 : 0, 0);
    }
    ASSERT_TRUE(g_grave.deleted);
    EXPECT_TRUE(g_grave.Untouched()) << "written after its deletion";
    EXPECT_EQ(CWnd::FromHandlePermanent(handle), nullptr);
    if (IsWindow(handle)) {
      EXPECT_EQ(::SendMessageA(handle, WM_APP, 0, 0), 0) << "the window goes on without its object";
      ::DestroyWindow(handle);
    }
    PumpMessages();
  }
}

}  // namespace
