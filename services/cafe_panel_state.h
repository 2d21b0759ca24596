#pragma once
// The café row of the bonus panel without its window: the four states of its button, the one
// download that runs on a worker at a time, starting and stopping the client, and what the panel
// says after a failure. The panel hands it the clicks and the reports of its worker and of the
// client's start, does what each answer asks and shows the view.
#include "services/bonus_downloads.h"

// The café states, shown by the label of the café button.
enum class CafeState : int { kAbsent = 1, kDownloading = 2, kPresent = 3, kStarted = 4 };

// What went wrong last; shown under the café button until the next click.
enum class CafeNotice { kNone, kDownloadFailed, kUnpackFailed, kStartFailed };

// What the panel shows of the café row.
struct CafeView {
  CafeState state = CafeState::kAbsent;
  bool buttonEnabled = true;
  bool progressShown = false;  // the bar and its percentage
  int percent = 0;
  bool stopShown = false;  // "关闭加成"
  CafeNotice notice = CafeNotice::kNone;
  bool operator==(const CafeView&) const = default;
};

// What the panel does after an event, besides showing the new view.
struct CafeActions {
  bool startDownload = false;  // a worker downloads and unpacks the archive, then reports its end
  bool stopDownload = false;   // the running download is asked to stop
  bool startClient = false;    // the panel starts the client and reports whether it started
  bool endClient = false;
  bool queryAccount = false;  // fetch the café account and show it
  bool clearAccount = false;  // the account shown belongs to a client that is gone
  bool showStartedTip = false;
  bool operator==(const CafeActions&) const = default;
};

class CafePanelState {
 public:
  // The panel opens with the client there or not.
  CafeActions Open(bool clientPresent);
  // A click on the café button: download, cancel the download, or start the client.
  CafeActions OnButton();
  // How the start that OnButton asked for went; a report nobody asked for changes nothing.
  CafeActions OnClientStarted(bool started);
  // A click on "关闭加成".
  CafeActions OnStop();
  // The download's progress in percent; 100 makes the client present while it is unpacked.
  CafeActions OnProgress(int percent);
  // The worker ended with this outcome.
  CafeActions OnDownloadEnded(CafeDownloadOutcome outcome);

  CafeView View() const;
  // A worker runs, cancelled or not.
  bool WorkerRunning() const { return m_bWorkerRunning; }

 private:
  CafeActions StartDownload();
  CafeActions EnterPresent();
  CafeActions Fail(CafeNotice notice);

  CafeState m_state = CafeState::kAbsent;
  CafeNotice m_notice = CafeNotice::kNone;
  int m_nPercent = 0;
  bool m_bWorkerRunning = false;
  // The running worker's download was cancelled: its progress and failure no longer count.
  bool m_bCancelled = false;
  // The download is whole and its worker unpacks it: the client cannot be started yet.
  bool m_bUnpacking = false;
  // The client's start was asked for and not reported yet.
  bool m_bStarting = false;
};
