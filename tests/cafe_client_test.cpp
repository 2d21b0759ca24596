// The café client's start and stop against a scripted process list: started hidden in its own
// folder, and only the client the tool started or a process of the client's own file ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/folders.h"
#include "services/bonus_downloads.h"
#include "services/cafe_client.h"
#include "tests/recording_processes.h"

namespace {

const std::string kAppPath = "/games/tavrix/";

std::string Ours() { return CafeClientPath(kAppPath); }

TEST(CafeClientTest, StartsTheProgramHiddenInItsOwnFolder) {
  RecordingProcesses processes;
  CafeClient client(processes, kAppPath);

  EXPECT_TRUE(client.Start());

  ASSERT_EQ(processes.starts.size(), 1u);
  const RecordingProcesses::Start& start = processes.starts[0];
  EXPECT_EQ(start.how, "shell");
  EXPECT_EQ(start.verb, "open");
  EXPECT_EQ(start.program, kAppPath + "Netgild" + platform::kPathSeparator + "netgild.exe");
  EXPECT_EQ(start.arguments, "");
  EXPECT_EQ(start.folder, kAppPath + "Netgild" + platform::kPathSeparator);
  EXPECT_EQ(start.show, platform::kShowHidden);
  EXPECT_TRUE(processes.closed.empty()) << "the handle is kept to end the client";
}

// Another program named netgild.exe (or one that cannot be examined) runs on; the client started
// and any process of the client's own file, whatever the case of its name, is ended.
TEST(CafeClientTest, StopEndsTheStartedClientAndProcessesOfItsFileOnly) {
  struct Case {
    const char* name;
    bool started;
    bool startSucceeds;
    std::vector<std::uintptr_t> endedStarted;
  };
  const Case cases[] = {
      {"started", true, true, {RecordingProcesses::kHandle}},
      {"never started", false, true, {}},
      {"its start failed", true, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingProcesses processes;
    processes.shellSucceeds = c.startSucceeds;
    processes.running = {{4, "System"},        {310, "netgild.exe"}, {320, "netgild.exe"},
                         {330, "NETGILD.EXE"}, {340, "netgild.exe"}, {350, "netgild.exe.bak"}};
    processes.imagePaths = {{310, "C:\\Other\\netgild.exe"}, {320, Ours()}, {330, Ours()}, {350, Ours()}};
    CafeClient client(processes, kAppPath);
    if (c.started) {
      EXPECT_EQ(client.Start(), c.startSucceeds);
    }

    client.Stop();

    EXPECT_EQ(processes.endedStarted, c.endedStarted);
    EXPECT_EQ(processes.ended, (std::vector<std::uint32_t>{320, 330}));
    EXPECT_EQ(processes.closed, c.endedStarted) << "the handle is given back once ended";
  }
}

TEST(CafeClientTest, AStoppedClientIsNotEndedAgainAndTheHandleOutlivesNothing) {
  RecordingProcesses processes;
  {
    CafeClient client(processes, kAppPath);
    ASSERT_TRUE(client.Start());
    client.Stop();
    client.Stop();
    EXPECT_EQ(processes.endedStarted, std::vector<std::uintptr_t>{RecordingProcesses::kHandle});
    ASSERT_TRUE(client.Start());
  }
  EXPECT_EQ(processes.endedStarted.size(), 1u) << "the tool's end leaves the client running";
  EXPECT_EQ(processes.closed, (std::vector<std::uintptr_t>{RecordingProcesses::kHandle, RecordingProcesses::kHandle}));
}

}  // namespace
