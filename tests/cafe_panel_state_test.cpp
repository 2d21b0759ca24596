// The café row's states and transitions, every situation against every event: the view the panel
// shows afterwards and what it is asked to do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/cafe_panel_state.h"

namespace {

enum class Event {
  kButton,
  kStarted,
  kStartFailed,
  kStop,
  kProgress60,
  kProgress100,
  kUnpacked,
  kDownloadFailed,
  kUnpackFailed,
};

// The order here must match kEventNames and each Situation's after array, which are indexed in
// step with it.
constexpr Event kEvents[] = {Event::kButton,   Event::kStarted,        Event::kStartFailed,
                             Event::kStop,     Event::kProgress60,     Event::kProgress100,
                             Event::kUnpacked, Event::kDownloadFailed, Event::kUnpackFailed};
constexpr const char* kEventNames[] = {"button",       "started",  "start failed",    "stop",         "progress 60",
                                       "progress 100", "unpacked", "download failed", "unpack failed"};

CafeActions Apply(CafePanelState& cafe, Event event) {
  switch (event) {
    case Event::kButton:
      return cafe.OnButton();
    case Event::kStarted:
      return cafe.OnClientStarted(true);
    case Event::kStartFailed:
      return cafe.OnClientStarted(false);
    case Event::kStop:
      return cafe.OnStop();
    case Event::kProgress60:
      return cafe.OnProgress(60);
    case Event::kProgress100:
      return cafe.OnProgress(100);
    case Event::kUnpacked:
      return cafe.OnDownloadEnded(CafeDownloadOutcome::kUnpacked);
    case Event::kDownloadFailed:
      return cafe.OnDownloadEnded(CafeDownloadOutcome::kDownloadFailed);
    case Event::kUnpackFailed:
      return cafe.OnDownloadEnded(CafeDownloadOutcome::kUnpackFailed);
  }
  return {};
}

// What the panel is asked to do, in words.
std::string Asked(const CafeActions& a) {
  // The words are joined with single spaces in the fixed order of the add calls, so "end account"
  // means endClient and queryAccount together.
  std::string words;
  const auto add = [&](bool on, const char* word) {
    if (on) words += words.empty() ? word : std::string(" ") + word;
  };
  add(a.startDownload, "download");
  add(a.stopDownload, "stop-download");
  add(a.startClient, "start");
  add(a.endClient, "end");
  add(a.queryAccount, "account");
  add(a.clearAccount, "clear-account");
  add(a.showStartedTip, "tip");
  return words;
}

// The view in words: the button's label, then what differs from an enabled button alone.
std::string Shown(const CafeView& v) {
  // Both arrays are indexed by enum value, so their order must follow CafeState and CafeNotice,
  // with index 0 meaning no label or no notice.
  const char* labels[] = {"", "免费下载", "取消下载", "启动加成", "已启动"};
  const char* notices[] = {"", "download failed", "unpack failed", "start failed"};
  std::string words = labels[static_cast<int>(v.state)];
  if (!v.buttonEnabled) words += " disabled";
  if (v.progressShown) words += " bar " + std::to_string(v.percent) + "%";
  if (v.stopShown) words += " 关闭加成";
  if (v.notice != CafeNotice::kNone) words += std::string(" says ") + notices[static_cast<int>(v.notice)];
  return words;
}

struct Result {
  const char* asked;
  const char* shown;
};

struct Situation {
  const char* name;
  bool clientPresent;
  std::vector<Event> before;
  const char* shown;
  // after[i] holds the expected result of applying kEvents[i] to a freshly reached copy of the
  // situation.
  Result after[std::size(kEvents)];  // in the order of kEvents
};

// The rows follow kEvents: button, started, start failed, stop, progress 60, progress 100,
// unpacked, download failed, unpack failed. Reports nobody waits for change nothing.
const Situation kSituations[] = {
    {"absent",
     false,
     {},
     "免费下载",
     {{"download", "取消下载 bar 0%"},
      {"", "免费下载"},
      {"", "免费下载"},
      {"", "免费下载"},
      {"", "免费下载"},
      {"", "免费下载"},
      {"", "免费下载"},
      {"", "免费下载"},
      {"", "免费下载"}}},
    {"downloading",
     false,
     {Event::kButton, Event::kProgress60},
     "取消下载 bar 60%",
     {{"stop-download", "免费下载"},
      {"", "取消下载 bar 60%"},
      {"", "取消下载 bar 60%"},
      {"", "取消下载 bar 60%"},
      {"", "取消下载 bar 60%"},
      {"account", "启动加成 disabled"},
      {"account", "启动加成"},  // its size was never known
      {"", "免费下载 says download failed"},
      {"", "免费下载 says unpack failed"}}},
    {"cancelled, its worker still ending",
     false,
     {Event::kButton, Event::kProgress60, Event::kButton},
     "免费下载",
     {{"", "取消下载 bar 0%"},
      {"", "免费下载"},
      {"", "免费下载"},
      {"", "免费下载"},
      {"", "免费下载"},
      {"", "免费下载"},
      {"account", "启动加成"},  // whole before the cancel reached it
      {"", "免费下载"},
      {"", "免费下载"}}},
    {"asked again while the cancelled one ends",
     false,
     {Event::kButton, Event::kProgress60, Event::kButton, Event::kButton},
     "取消下载 bar 0%",
     {{"", "免费下载"},
      {"", "取消下载 bar 0%"},
      {"", "取消下载 bar 0%"},
      {"", "取消下载 bar 0%"},
      {"", "取消下载 bar 0%"},
      {"", "取消下载 bar 0%"},
      {"account", "启动加成"},
      {"download", "取消下载 bar 0%"},
      {"download", "取消下载 bar 0%"}}},
    {"whole, being unpacked",
     false,
     {Event::kButton, Event::kProgress100},
     "启动加成 disabled",
     {{"", "启动加成 disabled"},
      {"", "启动加成 disabled"},
      {"", "启动加成 disabled"},
      {"", "启动加成 disabled"},
      {"", "启动加成 disabled"},
      {"", "启动加成 disabled"},
      {"", "启动加成"},
      {"clear-account", "免费下载 says download failed"},
      {"clear-account", "免费下载 says unpack failed"}}},
    {"failed",
     false,
     {Event::kButton, Event::kDownloadFailed},
     "免费下载 says download failed",
     {{"download", "取消下载 bar 0%"},
      {"", "免费下载 says download failed"},
      {"", "免费下载 says download failed"},
      {"", "免费下载 says download failed"},
      {"", "免费下载 says download failed"},
      {"", "免费下载 says download failed"},
      {"", "免费下载 says download failed"},
      {"", "免费下载 says download failed"},
      {"", "免费下载 says download failed"}}},
    {"present",
     true,
     {},
     "启动加成",
     {{"start", "启动加成"},
      {"", "启动加成"},
      {"", "启动加成"},
      {"", "启动加成"},
      {"", "启动加成"},
      {"", "启动加成"},
      {"", "启动加成"},
      {"", "启动加成"},
      {"", "启动加成"}}},
    {"starting",
     true,
     {Event::kButton},
     "启动加成",
     {{"", "启动加成"},
      {"tip", "已启动 disabled 关闭加成"},
      {"", "启动加成 says start failed"},
      {"", "启动加成"},
      {"", "启动加成"},
      {"", "启动加成"},
      {"", "启动加成"},
      {"", "启动加成"},
      {"", "启动加成"}}},
    {"start failed",
     true,
     {Event::kButton, Event::kStartFailed},
     "启动加成 says start failed",
     {{"start", "启动加成"},
      {"", "启动加成 says start failed"},
      {"", "启动加成 says start failed"},
      {"", "启动加成 says start failed"},
      {"", "启动加成 says start failed"},
      {"", "启动加成 says start failed"},
      {"", "启动加成 says start failed"},
      {"", "启动加成 says start failed"},
      {"", "启动加成 says start failed"}}},
    {"started",
     true,
     {Event::kButton, Event::kStarted},
     "已启动 disabled 关闭加成",
     {{"", "已启动 disabled 关闭加成"},
      {"", "已启动 disabled 关闭加成"},
      {"", "已启动 disabled 关闭加成"},
      {"end account", "启动加成"},
      {"", "已启动 disabled 关闭加成"},
      {"", "已启动 disabled 关闭加成"},
      {"", "已启动 disabled 关闭加成"},
      {"", "已启动 disabled 关闭加成"},
      {"", "已启动 disabled 关闭加成"}}},
};

// Each call builds a new state, so every event starts from the same point. Open's own actions are
// thrown away here.
CafePanelState Reach(const Situation& situation) {
  CafePanelState cafe;
  cafe.Open(situation.clientPresent);
  for (Event event : situation.before) Apply(cafe, event);
  return cafe;
}

// The starting view is asserted first, so a wrong set-up stops before its nine events are checked.
// The table shows these rules. Progress 100 switches to a disabled start button and asks for the
// account before unpacking ends. A failed unpack after that asks clear-account. A cancelled
// worker's unpacked end still fetches the account.
TEST(CafePanelStateTest, EverySituationAnswersEveryEvent) {
  for (const Situation& situation : kSituations) {
    ASSERT_EQ(Shown(Reach(situation).View()), situation.shown) << situation.name;
    for (std::size_t i = 0; i < std::size(kEvents); ++i) {
      SCOPED_TRACE(std::string(situation.name) + ", then " + kEventNames[i]);
      CafePanelState cafe = Reach(situation);
      const CafeActions actions = Apply(cafe, kEvents[i]);
      EXPECT_EQ(Asked(actions), situation.after[i].asked);
      EXPECT_EQ(Shown(cafe.View()), situation.after[i].shown);
    }
  }
}

TEST(CafePanelStateTest, OpensAsTheClientIsAndFetchesTheAccountOfAPresentOne) {
  CafePanelState absent;
  EXPECT_EQ(Asked(absent.Open(false)), "");
  EXPECT_EQ(Shown(absent.View()), "免费下载");
  CafePanelState present;
  // Only a present client fetches its account on opening; an absent one asks for nothing.
  EXPECT_EQ(Asked(present.Open(true)), "account");
  EXPECT_EQ(Shown(present.View()), "启动加成");
}

// One worker at a time: a download asked for while a cancelled one ends starts at that end, and
// the progress of the cancelled one never moves the new bar.
TEST(CafePanelStateTest, ADownloadAskedForWhileACancelledOneEndsWaitsForIt) {
  CafePanelState cafe;
  cafe.Open(false);
  EXPECT_EQ(Asked(cafe.OnButton()), "download");
  EXPECT_TRUE(cafe.WorkerRunning());
  // Cancelling asks the worker to stop, but it counts as running until its end is reported.
  EXPECT_EQ(Asked(cafe.OnButton()), "stop-download");
  EXPECT_TRUE(cafe.WorkerRunning()) << "until its end is reported";
  // A third press while the cancelled worker ends asks for nothing yet; the new download is held
  // until that end.
  EXPECT_EQ(Asked(cafe.OnButton()), "");
  // This progress belongs to the cancelled worker and is ignored.
  EXPECT_EQ(Asked(cafe.OnProgress(100)), "");
  // The cancelled worker's end, even a failure, starts the waiting download and shows no failure
  // notice.
  EXPECT_EQ(Asked(cafe.OnDownloadEnded(CafeDownloadOutcome::kDownloadFailed)), "download");
  // Progress now comes from the new worker, so it moves the bar, which reads 30%.
  EXPECT_EQ(Asked(cafe.OnProgress(30)), "");
  EXPECT_EQ(Shown(cafe.View()), "取消下载 bar 30%");
  // The new worker's failure is reported, and no worker is left running.
  EXPECT_EQ(Asked(cafe.OnDownloadEnded(CafeDownloadOutcome::kDownloadFailed)), "");
  EXPECT_EQ(Shown(cafe.View()), "免费下载 says download failed");
  EXPECT_FALSE(cafe.WorkerRunning());
}

}  // namespace
