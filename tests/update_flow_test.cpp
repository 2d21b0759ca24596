// The update flow alone: each sequence of the main window's events from a fresh flow, the checks it
// starts, whether they speak, and the updater it starts through the process port.
#include "services/update_flow.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/recording_processes.h"
#include "tests/scripted_transport.h"

namespace {

// The program path the flow is built with; every row that launches the updater expects exactly
// this path among the recorded creates.
constexpr const char* kUpdaterPath = "C:\\Tavrix\\tavroUpdateTool.exe";
// The only text a spoken failed check should show, in the form the showMessage hook records:
// message, " | ", then the caption the context is built with.
constexpr const char* kFailure = "网络连接失败，请稍后重试！ | Tavrix";

// A message target that always exists and accepts every send and post, so the check context needs
// no real window.
class NoWindow final : public platform::MessageTarget {
 public:
  bool Exists() const override { return true; }
  std::intptr_t Send(unsigned, std::uintptr_t, std::intptr_t) override { return 0; }
  bool Post(unsigned, std::uintptr_t, std::intptr_t) override { return true; }
};

// Keeps the work it is given until the test runs it.
class HeldWorkers final : public platform::Workers {
 public:
  // Runs nothing and reports success, so a check the flow starts stays pending until RunHeld;
  // started is compared with each row's checksStarted.
  bool Start(std::function<void()> work) override {
    held.push_back(std::move(work));
    started++;
    return true;
  }
  void RunHeld() {
    // Moving the held work out first means work started while these run is kept for a later call
    // instead of running now.
    std::vector<std::function<void()>> work = std::move(held);
    held.clear();
    for (const auto& run : work) run();
  }
  std::vector<std::function<void()>> held;
  int started = 0;
};

// kCheckEnds stands for running the held check work; the other events call the flow's matching
// handler.
enum class Event { kStartUp, kRequest, kCheckEnds, kLaunch };

TEST(UpdateFlow, EventTable) {
  using enum Event;
  using enum UpdatePhase;
  struct Row {
    const char* name;
    std::vector<Event> events;
    bool updaterStarts;  // the process port's answer
    UpdatePhase phase;
    bool speaking;
    int checksStarted;
    std::vector<std::string> messages;
    std::vector<std::string> created;
  };
  // For example, in "asking when idle starts a check" the start-up check fails and the flow goes
  // idle, so the request starts a second check: started is 2 and the phase is kChecking.
  const Row rows[] = {
      {"fresh", {}, true, kIdle, false, 0, {}, {}},
      {"start-up check", {kStartUp}, true, kChecking, false, 1, {}, {}},
      {"a failed start-up check says nothing", {kStartUp, kCheckEnds}, true, kIdle, false, 1, {}, {}},
      {"asking joins the running check", {kStartUp, kRequest}, true, kChecking, true, 1, {}, {}},
      {"which then speaks", {kStartUp, kRequest, kCheckEnds}, true, kIdle, true, 1, {kFailure}, {}},
      {"asking when idle starts a check", {kStartUp, kCheckEnds, kRequest}, true, kChecking, true, 2, {}, {}},
      {"the updater starts", {kStartUp, kCheckEnds, kLaunch}, true, kUpdaterStarted, false, 1, {}, {kUpdaterPath}},
      {"an updater that cannot start", {kStartUp, kCheckEnds, kLaunch}, false, kIdle, false, 1, {}, {kUpdaterPath}},
      {"a check after the updater's start", {kLaunch, kRequest}, true, kChecking, true, 1, {}, {kUpdaterPath}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The transport fails every request, so every check that ends has failed, and a check that
    // speaks shows kFailure.
    ScriptedTransport transport([](const FormRequest&, FormResponse&) { return false; });
    auto check = std::make_shared<UpdateCheckContext>(transport, std::make_shared<NoWindow>(), 0x1234, "Tavrix", "");
    std::vector<std::string> messages;
    check->showMessage = [&messages](const std::string& text, const std::string& caption) {
      messages.push_back(text + " | " + caption);
    };
    HeldWorkers workers;
    RecordingProcesses processes;
    processes.createSucceeds = row.updaterStarts;
    UpdateFlow flow(check, workers, processes, kUpdaterPath);
    for (const Event event : row.events) {
      if (event == kStartUp) flow.OnStartUp();
      if (event == kRequest) flow.OnCheckRequested();
      if (event == kCheckEnds) workers.RunHeld();
      if (event == kLaunch) {
        // Launching returns the process port's answer, so a refused create yields false and the
        // phase goes back to kIdle.
        EXPECT_EQ(flow.OnLaunchUpdater(), row.updaterStarts);
      }
    }
    EXPECT_EQ(flow.Phase(), row.phase);
    EXPECT_EQ(flow.Speaking(), row.speaking);
    EXPECT_EQ(workers.started, row.checksStarted);
    EXPECT_EQ(messages, row.messages);
    std::vector<std::string> created;
    for (const RecordingProcesses::Start& start : processes.starts) {
      EXPECT_EQ(start.how, "create");
      EXPECT_EQ(start.arguments, "");
      EXPECT_EQ(start.folder, "");
      created.push_back(start.program);
    }
    EXPECT_EQ(created, row.created);
    // A closed handle is expected only after a successful create; "an updater that cannot start"
    // records the create but expects nothing closed.
    const std::vector<std::uintptr_t> closed = row.updaterStarts && !row.created.empty()
                                                   ? std::vector<std::uintptr_t>{RecordingProcesses::kHandle}
                                                   : std::vector<std::uintptr_t>{};
    EXPECT_EQ(processes.closed, closed) << "the updater's handle is given back";
  }
}

}  // namespace
