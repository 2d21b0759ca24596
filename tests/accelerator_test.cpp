// The accelerator button's decision with a table of processes and files: what runs, with which
// parameters and folder, whether the question and the download dialog come.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "net/download_task.h"
#include "platform/shell.h"
#include "services/accelerator.h"

namespace {

// One recorded ShellRun call, so tests can check what was started, with which parameters, folder
// and show value.
struct ShellStart {
  std::string verb, file, parameters, folder;
  int show;
};

// Processes by identifier; those without an image path cannot be opened with full access.
class FakeProcesses final : public platform::Processes {
 public:
  std::vector<platform::ProcessEntry> List() override { return entries; }
  // Only processes added with an image path yield one; the rest behave as if opening them with
  // full access failed.
  std::optional<std::string> FullAccessImagePath(std::uint32_t id) override {
    const auto image = images.find(id);
    if (image == images.end()) return std::nullopt;
    return image->second;
  }
  // Create always fails, so every start a test sees went through ShellRun.
  bool Create(const std::string&, const std::string&, const std::string&, std::uintptr_t&) override { return false; }
  bool ShellRun(const std::string& verb, const std::string& file, const std::string& parameters,
                const std::string& folder, int show, std::uintptr_t& process) override {
    starts.push_back({verb, file, parameters, folder, show});
    // Hands out 0x51 for the first start and 0x52 for the next, so tests can check which handle
    // was closed.
    process = 0x50 + starts.size();
    return true;
  }
  bool EndStarted(std::uintptr_t) override { return false; }
  bool EndIfImage(std::uint32_t, const std::string&) override { return false; }
  // Records closed handles, so a test can check that a started process's handle is given back.
  void CloseHandle(std::uintptr_t process) override { closed.push_back(process); }

  void Add(std::uint32_t id, const std::string& name, std::optional<std::string> image) {
    entries.push_back({id, name});
    if (image.has_value()) images[id] = *image;
  }

  std::vector<platform::ProcessEntry> entries;
  std::map<std::uint32_t, std::string> images;
  std::vector<ShellStart> starts;
  std::vector<std::uintptr_t> closed;
};

struct RunningCase {
  const char* name;
  const char* text;
  const char* process;
  std::optional<std::string> image;  // nothing: cannot be opened with full access
  bool running;
};

TEST(IsProcessRunning, ByNameOrByPath) {
  // A bare name matches a process of that name ignoring case, even one whose image cannot be read.
  // A path also needs an image equal to it ignoring case, but a process whose image cannot be read
  // still counts as running.
  const RunningCase cases[] = {
      {"bare name, any path", "xrush.exe", "XRush.EXE", "D:\\games\\xrush.exe", true},
      {"bare name, closed process", "xrush.exe", "xrush.exe", std::nullopt, true},
      {"bare name, other program", "xrush.exe", "xrush2.exe", "C:\\xrush2.exe", false},
      {"path, same image ignoring case", "C:\\Tools\\xrush.exe", "xrush.exe", "c:\\tools\\XRUSH.exe", true},
      {"path, other image", "C:\\Tools\\xrush.exe", "xrush.exe", "D:\\xrush.exe", false},
      {"path, closed process", "C:\\Tools\\xrush.exe", "xrush.exe", std::nullopt, true},
      {"path, other name", "C:\\Tools\\xrush.exe", "rush.exe", "C:\\Tools\\rush.exe", false},
      {"slash path", "C:/Tools/xrush.exe", "xrush.exe", "C:/Tools/xrush.exe", true},
      {"slash path, other image", "C:/Tools/xrush.exe", "xrush.exe", "C:/Other/xrush.exe", false},
  };
  for (const RunningCase& c : cases) {
    // A fresh fake for each case, with an imageless System entry that must never match.
    FakeProcesses processes;
    processes.Add(4, "System", std::nullopt);
    processes.Add(100, c.process, c.image);
    EXPECT_EQ(IsProcessRunning(processes, c.text), c.running) << c.name;
  }
  FakeProcesses none;
  EXPECT_FALSE(IsProcessRunning(none, "xrush.exe"));
}

TEST(IsProcessRunning, LooksPastAnotherImageOfTheSameName) {
  FakeProcesses processes;
  // The first process of that name has another image, so the search must not stop at the first
  // name match.
  processes.Add(100, "xrush.exe", "D:\\old\\xrush.exe");
  processes.Add(200, "xrush.exe", "C:\\Tools\\xrush.exe");
  EXPECT_TRUE(IsProcessRunning(processes, "C:\\Tools\\xrush.exe"));
}

TEST(RunSilent, StartsInTheProgramsFolderShownAndGivesTheHandleBack) {
  FakeProcesses processes;
  // The expected folder is the setup's directory with its trailing backslash, and the handle 0x51
  // from the fake's first start must be closed once.
  EXPECT_TRUE(RunSilent(processes, "C:\\Tavrix\\xrushmrla-qqfc.exe"));
  ASSERT_EQ(processes.starts.size(), 1u);
  const ShellStart& start = processes.starts[0];
  EXPECT_EQ(start.file, "C:\\Tavrix\\xrushmrla-qqfc.exe");
  EXPECT_EQ(start.parameters, "/silent");
  EXPECT_EQ(start.folder, "C:\\Tavrix\\");
  EXPECT_EQ(start.show, 5);
  EXPECT_EQ(processes.closed, std::vector<std::uintptr_t>{0x51});
}

struct ClickCase {
  const char* name;
  bool setupPresent;
  bool running;
  // What the question returns; the table also uses 0 for a box closed without choosing.
  int answer;
  // Whether the download dialog leaves the setup file on disk.
  bool downloadMakesFile;
  bool asked;
  bool dialogRan;
  bool setupRan;
};

TEST(OnAccelerator, DecisionTable) {
  const std::string setup = "C:\\Tavrix\\xrushmrla-qqfc.exe";
  const int ok = platform::kAnswerOk;
  const int cancel = platform::kAnswerCancel;
  // With the setup present, it runs unless the game runs, and nothing is asked. With it missing,
  // nothing happens while the game runs; otherwise only OK opens the dialog, and the setup runs
  // only if the dialog made the file.
  const ClickCase cases[] = {
      {"present, not running", true, false, ok, false, false, false, true},
      {"present, running", true, true, ok, false, false, false, false},
      {"missing, running", false, true, ok, true, false, false, false},
      {"missing, cancel", false, false, cancel, true, true, false, false},
      {"missing, box closed", false, false, 0, true, true, false, false},
      {"missing, ok, downloaded", false, false, ok, true, true, true, true},
      {"missing, ok, download failed or cancelled", false, false, ok, false, true, true, false},
  };
  for (const ClickCase& c : cases) {
    FakeProcesses processes;
    // An unrelated process, so "running" is decided by name and not by an empty list.
    processes.Add(4, "explorer.exe", "C:\\Windows\\explorer.exe");
    if (c.running) processes.Add(100, "xrush.exe", "C:\\Program Files\\XRush\\xrush.exe");
    std::set<std::string> files;
    if (c.setupPresent) files.insert(setup);
    std::vector<std::string> questions;
    int dialogRuns = 0;
    // Ports in order: processes, file existence, the question (records "caption:text" and returns
    // the case's answer), and the download dialog, which may create the setup file.
    AcceleratorPorts ports{processes, [&](const std::string& path) { return files.count(path) != 0; },
                           [&](const std::string& text, const std::string& caption) {
                             questions.push_back(caption + ":" + text);
                             return c.answer;
                           },
                           [&] {
                             ++dialogRuns;
                             if (c.downloadMakesFile) files.insert(setup);
                           }};
    // Arguments: setup path, process name to look for, question text and caption.
    OnAccelerator({setup, "xrush.exe", "请先安装", "提示"}, ports);

    const std::vector<std::string> expected =
        c.asked ? std::vector<std::string>{"提示:请先安装"} : std::vector<std::string>{};
    EXPECT_EQ(questions, expected) << c.name;
    EXPECT_EQ(dialogRuns, c.dialogRan ? 1 : 0) << c.name;
    // ASSERT so the indexing below never reads past an empty list.
    ASSERT_EQ(processes.starts.size(), c.setupRan ? 1u : 0u) << c.name;
    if (c.setupRan) {
      EXPECT_EQ(processes.starts[0].file, setup) << c.name;
      EXPECT_EQ(processes.starts[0].parameters, "/silent") << c.name;
      EXPECT_EQ(processes.starts[0].folder, "C:\\Tavrix\\") << c.name;
      EXPECT_EQ(processes.starts[0].show, platform::kShowWindow) << c.name;
    }
  }
}

}  // namespace
