#include "services/cafe_panel_state.h"

#include <utility>

namespace {

constexpr int kFullPercent = 100;

}  // namespace

CafeActions CafePanelState::Open(bool clientPresent) {
  if (clientPresent) return EnterPresent();
  m_state = CafeState::kAbsent;
  return {};
}

CafeActions CafePanelState::OnButton() {
  switch (m_state) {
    case CafeState::kAbsent:
      m_state = CafeState::kDownloading;
      m_notice = CafeNotice::kNone;
      m_nPercent = 0;
      // A cancelled download that is still ending goes first: the new one starts at its end.
      return m_bWorkerRunning ? CafeActions{} : StartDownload();
    case CafeState::kDownloading: {
      m_state = CafeState::kAbsent;
      const CafeActions actions{.stopDownload = m_bWorkerRunning && !m_bCancelled};
      m_bCancelled = m_bWorkerRunning;
      return actions;
    }
    case CafeState::kPresent:
      if (m_bUnpacking || m_bStarting) return {};
      m_notice = CafeNotice::kNone;
      m_bStarting = true;
      return {.startClient = true};
    case CafeState::kStarted:
      break;
  }
  return {};
}

CafeActions CafePanelState::OnClientStarted(bool started) {
  if (!std::exchange(m_bStarting, false)) return {};
  if (!started) {
    m_notice = CafeNotice::kStartFailed;
    return {};
  }
  m_state = CafeState::kStarted;
  return {.showStartedTip = true};
}

CafeActions CafePanelState::OnStop() {
  if (m_state != CafeState::kStarted) return {};
  CafeActions actions = EnterPresent();
  actions.endClient = true;
  return actions;
}

CafeActions CafePanelState::OnProgress(int percent) {
  if (m_state != CafeState::kDownloading || !m_bWorkerRunning || m_bCancelled) return {};
  m_nPercent = percent;
  if (percent < kFullPercent) return {};
  m_bUnpacking = true;
  return EnterPresent();
}

// A download that unpacked the client makes it present even when it was cancelled too late. A
// cancelled download's failure says nothing, and a download asked for meanwhile starts now.
CafeActions CafePanelState::OnDownloadEnded(CafeDownloadOutcome outcome) {
  if (!m_bWorkerRunning) return {};
  m_bWorkerRunning = false;
  m_bUnpacking = false;
  const bool cancelled = std::exchange(m_bCancelled, false);
  if (outcome == CafeDownloadOutcome::kUnpacked) return m_state == CafeState::kPresent ? CafeActions{} : EnterPresent();
  if (cancelled) return m_state == CafeState::kDownloading ? StartDownload() : CafeActions{};
  return Fail(outcome == CafeDownloadOutcome::kDownloadFailed ? CafeNotice::kDownloadFailed
                                                              : CafeNotice::kUnpackFailed);
}

CafeView CafePanelState::View() const {
  return {.state = m_state,
          .buttonEnabled = m_state != CafeState::kStarted && !m_bUnpacking,
          .progressShown = m_state == CafeState::kDownloading,
          .percent = m_nPercent,
          .stopShown = m_state == CafeState::kStarted,
          .notice = m_notice};
}

CafeActions CafePanelState::StartDownload() {
  m_bWorkerRunning = true;
  m_bCancelled = false;
  return {.startDownload = true};
}

// Entering "启动加成" fetches the account.
CafeActions CafePanelState::EnterPresent() {
  m_state = CafeState::kPresent;
  m_notice = CafeNotice::kNone;
  return {.queryAccount = true};
}

// Back to "免费下载", saying why; an account shown at 100 % goes with the client.
CafeActions CafePanelState::Fail(CafeNotice notice) {
  const CafeActions actions{.clearAccount = m_state == CafeState::kPresent};
  m_state = CafeState::kAbsent;
  m_notice = notice;
  return actions;
}
