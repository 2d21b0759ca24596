// The dialog framework: modal and modeless dialogs, dispatch by message number, control ID and
// timer ID, pre-translation, subclassed controls and worker threads.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/ui/test_windows.h"
#include "tests/ui/ui_test_resource.h"
#include "ui/framework/dialog.h"
#include "ui/framework/win_app.h"

namespace {

// Test dialog whose onInit hook runs inside OnInitDialog, once the window and its controls exist.
// Tests install handlers and post messages there.
class TestDialog : public CDialog {
 public:
  explicit TestDialog(CWnd* parent = nullptr) : CDialog(IDD_TEST_CONTROLS, parent) {}

  std::function<void(TestDialog&)> onInit;
  // Counts OnInitDialog calls, so a test can check it ran exactly once.
  int inits = 0;
  std::vector<MSG> keys;  // key-downs seen before dispatch
  // Virtual-key code whose WM_KEYDOWN PreTranslateMessage reports as handled, so it is not
  // dispatched to its target.
  WPARAM swallowKey = 0;

 protected:
  BOOL OnInitDialog() override {
    ++inits;
    if (onInit) onInit(*this);
    return TRUE;
  }
  // Only key-downs are recorded. Returning TRUE for swallowKey drops the message, while every
  // other message goes on to normal dispatch.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message != WM_KEYDOWN) return FALSE;
    keys.push_back(*pMsg);
    return pMsg->wParam == swallowKey;
  }
};

TEST(Framework, ModalRunEndsWithTheResultOfEndDialog) {
  TestDialog dialog;
  HWND created = nullptr;
  dialog.onInit = [&](TestDialog& d) {
    created = d.m_hWnd;
    // The timer handler is registered before SetTimer starts the 20 ms timer, so it is in place
    // for the first tick.
    d.OnTimer(7, [&d] { d.EndDialog(42); });
    d.SetTimer(7, 20);
  };
  EXPECT_EQ(dialog.DoModal(), 42);
  EXPECT_EQ(dialog.inits, 1);
  // After the modal run ends, the object's handle is cleared and the window itself is gone.
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_FALSE(IsWindow(created)) << "the window is destroyed when the run ends";
}

// Posted messages are handled in queue order. WM_APP is posted last, so EndDialog(7) runs only
// after the click and notifications are dispatched.
TEST(Framework, DispatchByMessageNumberControlIdAndNotificationCode) {
  TestDialog dialog;
  int pushClicks = 0;
  int checkNotifications = 0;
  LRESULT answered = 0;
  dialog.onInit = [&](TestDialog& d) {
    d.OnCommand(IDC_T_PUSH, [&] { ++pushClicks; });
    d.OnNotify(IDC_T_CHECK, 0x0400, [&] { ++checkNotifications; });
    d.OnMessage(WM_APP + 1, [](WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam + lParam); });
    d.OnMessage(WM_APP, [&d](WPARAM, LPARAM) {
      d.EndDialog(7);
      return LRESULT{0};
    });
    ::PostMessageA(d.GetDlgItem(IDC_T_PUSH), BM_CLICK, 0, 0);
    // The handler is keyed by both control ID and notification code (0x0400 in the high word), so
    // this post reaches it exactly once.
    d.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_T_CHECK, 0x0400), reinterpret_cast<LPARAM>(d.GetDlgItem(IDC_T_CHECK)));
    d.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_T_RADIO1, BN_CLICKED), 0);  // no handler: default processing
    // SendMessage runs the WM_APP + 1 handler at once, still inside onInit, returning 1000 + 234 =
    // 1234.
    answered = d.SendMessage(WM_APP + 1, 1000, 234);
    d.PostMessage(WM_APP);
  };
  EXPECT_EQ(dialog.DoModal(), 7);
  EXPECT_EQ(pushClicks, 1);
  EXPECT_EQ(checkNotifications, 1);
  EXPECT_EQ(answered, 1234);
}

// Each way of closing gives its own run result: WM_CLOSE and Escape end with IDCANCEL just as the
// Cancel command does.
TEST(Framework, OkCancelCloseAndEscapeEndTheRun) {
  struct Case {
    const char* name;
    std::function<void(TestDialog&)> post;
    INT_PTR result;
  };
  const Case cases[] = {
      {"IDOK", [](TestDialog& d) { d.PostMessage(WM_COMMAND, IDOK); }, IDOK},
      {"IDCANCEL", [](TestDialog& d) { d.PostMessage(WM_COMMAND, IDCANCEL); }, IDCANCEL},
      {"WM_CLOSE", [](TestDialog& d) { d.PostMessage(WM_CLOSE); }, IDCANCEL},
      {"Escape", [](TestDialog& d) { ::PostMessageA(d.GetDlgItem(IDC_T_PUSH), WM_KEYDOWN, VK_ESCAPE, 0); }, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestDialog dialog;
    dialog.onInit = c.post;
    EXPECT_EQ(dialog.DoModal(), c.result);
  }
}

// 'S' equals swallowKey, so PreTranslateMessage records and drops it before the subclassed
// button's handler. 'T' is recorded and then reaches the button. IDOK is posted after both keys,
// so both are seen first.
TEST(Framework, PreTranslationSeesChildMessagesFirstAndCanDropThem) {
  TestDialog dialog;
  dialog.swallowKey = 'S';
  CWnd button;
  HWND pushButton = nullptr;
  std::vector<WPARAM> reached;
  dialog.onInit = [&](TestDialog& d) {
    button.SubclassDlgItem(IDC_T_PUSH, &d);
    pushButton = button.m_hWnd;
    button.OnMessage(WM_KEYDOWN, [&](WPARAM key, LPARAM) {
      reached.push_back(key);
      return LRESULT{0};
    });
    ::PostMessageA(button.m_hWnd, WM_KEYDOWN, 'S', 0);
    ::PostMessageA(button.m_hWnd, WM_KEYDOWN, 'T', 0);
    d.PostMessage(WM_COMMAND, IDOK);
  };
  ASSERT_EQ(dialog.DoModal(), IDOK);
  ASSERT_EQ(dialog.keys.size(), 2u);
  EXPECT_EQ(dialog.keys[0].wParam, static_cast<WPARAM>('S'));
  EXPECT_EQ(dialog.keys[0].hwnd, pushButton) << "the control's message reaches the dialog first";
  EXPECT_EQ(reached, std::vector<WPARAM>{'T'});
}

// While the child's modal run is active its parent is disabled. When the run ends, the parent is
// enabled again.
TEST(Framework, ModalRunDisablesItsParentWhileItRuns) {
  TestDialog parent;
  ASSERT_TRUE(parent.Create());
  TestDialog child(&parent);
  bool parentEnabledDuringRun = true;
  child.onInit = [&](TestDialog& d) {
    parentEnabledDuringRun = parent.IsWindowEnabled() != FALSE;
    d.PostMessage(WM_COMMAND, IDOK);
  };
  EXPECT_EQ(child.DoModal(), IDOK);
  EXPECT_FALSE(parentEnabledDuringRun);
  EXPECT_TRUE(parent.IsWindowEnabled());
  parent.DestroyWindow();
}

// A modeless Create runs OnInitDialog once and registers the object in the permanent handle map.
// EndDialog on it destroys the window immediately and clears m_hWnd.
TEST(Framework, ModelessDialogLivesUntilItEnds) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create());
  HWND window = dialog.m_hWnd;
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(dialog.inits, 1);
  EXPECT_EQ(CWnd::FromHandlePermanent(window), &dialog);
  dialog.EndDialog(IDOK);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(Framework, SubclassedControlKeepsItsOwnProcessingUntilReleased) {
  TestDialog dialog;
  ASSERT_TRUE(dialog.Create());
  CWnd button;
  ASSERT_TRUE(button.SubclassDlgItem(IDC_T_PUSH, &dialog));
  // A CWnd holds one window, so a second subclass on an already attached object fails.
  EXPECT_FALSE(button.SubclassDlgItem(IDC_T_CHECK, &dialog)) << "one window per object";
  int texts = 0;
  button.OnMessage(WM_SETTEXT, [&](WPARAM, LPARAM) {
    ++texts;
    // Default passes WM_SETTEXT on to the button's original procedure. Without it the text would
    // not change.
    return button.Default();
  });
  button.SetWindowText("changed");
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(button.GetWindowText(), "changed");
  // Unsubclassing removes the handle-map entry and restores the original procedure, so later text
  // changes no longer reach the handler.
  HWND window = button.UnsubclassWindow();
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
  SetWindowTextA(window, "again");
  EXPECT_EQ(texts, 1);
  dialog.DestroyWindow();
}

struct ThreadRecord {
  DWORD threadId = 0;
  int priority = 0;
  void* param = nullptr;
};

// Runs on the worker and records its thread ID, priority and parameter. The 5 becomes the thread's
// exit code.
UINT RecordThread(LPVOID param) {
  auto* record = static_cast<ThreadRecord*>(param);
  record->threadId = GetCurrentThreadId();
  record->priority = GetThreadPriority(GetCurrentThread());
  record->param = param;
  return 5;
}

TEST(Framework, WorkerThreadsRunWithTheirParameterAndPriority) {
  ThreadRecord record;
  HANDLE thread = AfxBeginThread(&RecordThread, &record, THREAD_PRIORITY_BELOW_NORMAL);
  ASSERT_NE(thread, nullptr);
  // The records are read only after the wait confirms the thread has ended.
  ASSERT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  EXPECT_EQ(code, 5u);
  EXPECT_EQ(record.param, &record);
  EXPECT_NE(record.threadId, GetCurrentThreadId());
  EXPECT_EQ(record.priority, THREAD_PRIORITY_BELOW_NORMAL);

  ThreadRecord suspended;
  // Created suspended, the thread must not run: the 100 ms wait times out and threadId is still 0
  // until ResumeThread.
  thread = AfxBeginThread(&RecordThread, &suspended, THREAD_PRIORITY_NORMAL, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, 100), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(suspended.threadId, 0u);
  ResumeThread(thread);
  EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
  CloseHandle(thread);
  EXPECT_EQ(suspended.priority, THREAD_PRIORITY_NORMAL);
}

}  // namespace
