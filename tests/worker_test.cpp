// Workers that nobody waits for: the work runs on a thread of its own, and started and finished
// workers leave nothing open behind them; a library's worker keeps the library loaded until it ends.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/worker.h"

#if defined(_WIN32)
#include <windows.h>

#include "tests/process_handles.h"
#endif

namespace {

constexpr auto kWait = std::chrono::seconds(20);

// Counts finished works and lets the test wait for a number of them.
class Finished {
 public:
  void One() {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++count_;
    changed_.notify_all();
  }
  bool WaitFor(int count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, kWait, [&] { return count_ >= count; });
  }
  int Count() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int count_ = 0;
};

TEST(Workers, TheWorkRunsOnAnotherThreadWhileTheStarterGoesOn) {
  Finished finished;
  std::atomic<bool> release{false};
  std::thread::id ranOn;
  ASSERT_TRUE(platform::SystemWorkers().Start([&] {
    ranOn = std::this_thread::get_id();
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    finished.One();
  }));
  EXPECT_EQ(finished.Count(), 0) << "Start returned while the work still waits";
  release = true;
  ASSERT_TRUE(finished.WaitFor(1));
  EXPECT_NE(ranOn, std::this_thread::get_id());
}

#if defined(_WIN32)
TEST(Workers, ThousandsStartedAndFinishedLeaveTheHandleCountWhereItWas) {
  constexpr int kWorkers = 2000;
  constexpr DWORD kSlack = 8;
  const DWORD before = HandlesOfProcess();
  ASSERT_GT(before, 0u);
  Finished finished;
  for (int i = 0; i < kWorkers; ++i) ASSERT_TRUE(platform::SystemWorkers().Start([&] { finished.One(); }));
  ASSERT_TRUE(finished.WaitFor(kWorkers));
  // The last threads end a moment after their work.
  DWORD after = 0;
  const auto deadline = std::chrono::steady_clock::now() + kWait;
  do {
    after = HandlesOfProcess();
    if (after <= before + kSlack) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  } while (std::chrono::steady_clock::now() < deadline);
  EXPECT_LE(after, before + kSlack);
  EXPECT_EQ(finished.Count(), kWorkers);
}

// The library's code stays mapped while its worker runs, whatever its host does meanwhile.
TEST(Workers, ALibrarysWorkerKeepsTheLibraryLoadedUntilItEnds) {
  constexpr const char* kProbe = "library_worker_probe.dll";
  HMODULE library = LoadLibraryA(kProbe);
  ASSERT_NE(library, nullptr);
  using StartFunction = BOOL (*)(HANDLE go, HANDLE done);
  const auto start =
      reinterpret_cast<StartFunction>(reinterpret_cast<void*>(GetProcAddress(library, "StartWaitingWorker")));
  ASSERT_NE(start, nullptr);
  const HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  const HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  ASSERT_TRUE(start(go, done));

  FreeLibrary(library);
  ASSERT_NE(GetModuleHandleA(kProbe), nullptr) << "the waiting worker holds the library";
  SetEvent(go);
  ASSERT_EQ(WaitForSingleObject(done, static_cast<DWORD>(kWait / std::chrono::milliseconds(1))), WAIT_OBJECT_0);
  const auto deadline = std::chrono::steady_clock::now() + kWait;
  while (GetModuleHandleA(kProbe) != nullptr && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(GetModuleHandleA(kProbe), nullptr) << "and lets it go when it ends";
  CloseHandle(go);
  CloseHandle(done);
}
#endif

}  // namespace
