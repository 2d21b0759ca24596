// The instance block and published records, through real named shared memory.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "base/instance_block.h"
#include "base/shared_block.h"

namespace {

// A name no other test run uses; on Linux the object outlives the process, so it is removed.
class UniqueName {
 public:
  // The steady-clock count is appended to the stem, so repeated or overlapping runs open distinct
  // objects.
  explicit UniqueName(const char* stem)
      : name_(std::string(stem) + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())) {}
  // The error code overload of remove never throws from the destructor, and it ignores a name that
  // was never created or is already gone.
  ~UniqueName() {
#if !defined(_WIN32)
    std::error_code ignored;
    std::filesystem::remove("/dev/shm/" + name_, ignored);
#endif
  }
  const char* c_str() const { return name_.c_str(); }

 private:
  std::string name_;
};

TEST(InstanceBlock, FirstAndSecondInstance) {
  const UniqueName name("*_TavrixTestInstance@@_*");
  // The first opener creates the block zero-filled, so no other instance is reported and the
  // published handle reads as 0.
  const InstanceBlock first = OpenInstanceBlock(name.c_str());
  ASSERT_NE(first.view, nullptr);
  EXPECT_FALSE(first.anotherInstanceRuns);
  EXPECT_EQ(PublishedWindow(first), 0u);

  const unsigned char* slot = first.view + kInstanceWindowOffset;
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot) % 4, 0u) << "the handle is stored in one aligned access";
  PublishOwnWindow(first, 0x00A1B2C3u);
  // 0x00A1B2C3 stored little-endian puts C3 in the lowest byte and 00 in the highest.
  EXPECT_EQ(slot[0], 0xC3);  // little-endian
  EXPECT_EQ(slot[3], 0x00);
  EXPECT_EQ(PublishedWindow(first), 0x00A1B2C3u);

  // A second open of the same name maps the existing block: it is flagged as another instance and
  // reads the handle the first one published.
  const InstanceBlock second = OpenInstanceBlock(name.c_str());
  ASSERT_NE(second.view, nullptr);
  EXPECT_TRUE(second.anotherInstanceRuns);
  EXPECT_EQ(PublishedWindow(second), 0x00A1B2C3u);
}

// A second instance reading while the first publishes sees one handle or the other, never a
// mixture of their bytes.
TEST(InstanceBlock, ReaderNeverSeesAHalfWrittenHandle) {
  const UniqueName name("*_TavrixTestConcurrent@@_*");
  const InstanceBlock writer = OpenInstanceBlock(name.c_str());
  const InstanceBlock reader = OpenInstanceBlock(name.c_str());
  ASSERT_NE(writer.view, nullptr);
  ASSERT_NE(reader.view, nullptr);
  // Every byte of the two handles differs, so a read that mixed bytes of both can equal neither of
  // them.
  constexpr std::array<std::uint32_t, 2> kHandles = {0x11223344u, 0xEEDDCCBBu};
  std::atomic<bool> done{false};
  std::atomic<int> mixed{0};
  std::thread secondInstance([&] {
    while (!done) {
      const std::uint32_t seen = PublishedWindow(reader);
      // A value of 0 is accepted because the reader may run before the first publish.
      if (seen != 0 && seen != kHandles[0] && seen != kHandles[1]) ++mixed;
    }
  });
  for (int i = 0; i < 2'000'000; ++i) PublishOwnWindow(writer, kHandles[i % 2]);
  done = true;
  secondInstance.join();
  EXPECT_EQ(mixed, 0);
}

TEST(InstanceBlock, NothingMappedMeansNothingPublished) {
  // A default InstanceBlock has a null view: publishing does nothing and reading gives 0.
  const InstanceBlock none;
  PublishOwnWindow(none, 42);
  EXPECT_EQ(PublishedWindow(none), 0u);
}

std::array<unsigned char, kSharedRecordSize> Record(unsigned char fill) {
  std::array<unsigned char, kSharedRecordSize> record;
  record.fill(fill);
  // Only the last byte differs from the fill, so reading 0xEE there shows the whole
  // kSharedRecordSize bytes were copied.
  record.back() = 0xEE;
  return record;
}

TEST(SharedBlock, PublishesTheWholeRecord) {
  const UniqueName name("TavrixTestRecord");
  const auto record = Record(0x5A);
  CSharedBlock block;
  block.Publish(kSharedRecordSize, name.c_str(), record.data());
  ASSERT_NE(block.m_pView, nullptr);

  // OpenInstanceBlock serves here only to open the record's name from a second view.
  const InstanceBlock reader = OpenInstanceBlock(name.c_str());  // another opener sees the same bytes
  ASSERT_NE(reader.view, nullptr);
  EXPECT_EQ(reader.view[0], 0x5A);
  EXPECT_EQ(static_cast<const unsigned char*>(block.m_pView)[kSharedRecordSize - 1], 0xEE);
}

TEST(SharedBlock, ExistingBlockIsLeftAsItIs) {
  const UniqueName name("TavrixTestExisting");
  const auto first = Record(0x11);
  const auto second = Record(0x22);
  CSharedBlock original;
  original.Publish(kSharedRecordSize, name.c_str(), first.data());

  CSharedBlock again;
  // A second Publish under a name that already exists keeps the mapping handle but maps no view,
  // and it leaves the first record's bytes unchanged.
  again.Publish(kSharedRecordSize, name.c_str(), second.data());
  EXPECT_NE(again.m_hMapping, nullptr);
  EXPECT_EQ(again.m_pView, nullptr);
  EXPECT_EQ(static_cast<const unsigned char*>(original.m_pView)[0], 0x11);
}

// A caller with a smaller block is never read past its end (the sanitizer build checks it).
TEST(SharedBlock, SmallerBlockGetsOnlyItsSize) {
  const UniqueName name("TavrixTestSmall");
  const std::vector<unsigned char> record(64, 0x33);
  CSharedBlock block;
  // Only 64 bytes are supplied, fewer than kSharedRecordSize, so Publish must copy no more than
  // the size it is given.
  block.Publish(64, name.c_str(), record.data());
  ASSERT_NE(block.m_pView, nullptr);
  EXPECT_EQ(static_cast<const unsigned char*>(block.m_pView)[63], 0x33);
}

}  // namespace
