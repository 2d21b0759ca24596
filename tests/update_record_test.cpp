// The update record for the updater: every field at its offset, texts cut to their field size
// minus one, the reserved bytes left zero, and the record read back as it was written.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "base/update_record.h"

namespace {

// Copies the four bytes at the offset with memcpy, so an offset of any alignment is read without a
// cast, in the host's byte order.
std::uint32_t NumberAt(const UpdateRecordBytes& bytes, std::size_t offset) {
  std::uint32_t value;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

// Returns exactly size bytes, zeros included, because the string is built with an explicit length,
// so comparisons check the padding as well as the text.
std::string TextAt(const UpdateRecordBytes& bytes, std::size_t offset, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(bytes.data() + offset), size);
}

// Every text here is shorter than its field so its zero padding shows, and uExitMsg is set so it
// differs from what a fresh record packs; nFlag is left at its default.
UpdateSoftRecord Sample() {
  UpdateSoftRecord record;
  record.hMainWnd = 0x00A1B2C3;
  record.szSoftVer = "10012";
  record.szSoftDownUrl = "http://www.tavrix.example/down/Tavrix-10012.zip";
  record.szSoftHandworkDownUrl = "http://www.tavrix.example/download";
  record.szAppPath = "C:\\Games\\Tavrix\\";
  record.uExitMsg = 0x0593;
  record.szSoftUpDesc = "新版本：起跑更快";
  record.szSoftUpDate = "2026-12-12";
  return record;
}

TEST(UpdateRecord, EveryFieldAtItsOffset) {
  const UpdateSoftRecord record = Sample();
  const UpdateRecordBytes bytes = PackUpdateSoftRecord(record);
  // The size follows from the layout: 4 + 4 × 300 = 1204, two numbers to 1212, 1024 description
  // bytes to 2236, 50 date bytes to 2286, and two reserved bytes to 2288.
  ASSERT_EQ(bytes.size(), 2288u);
  EXPECT_EQ(NumberAt(bytes, 0), 0x00A1B2C3u);
  EXPECT_EQ(NumberAt(bytes, 1204), 0x0593u);
  // Sample never sets nFlag, yet the packed record holds 1 here.
  EXPECT_EQ(NumberAt(bytes, 1208), 1u);
  struct Text {
    std::size_t offset;
    std::size_t size;
    std::string value;
  };
  const Text texts[] = {
      {4, 300, record.szSoftVer},   {304, 300, record.szSoftDownUrl},  {604, 300, record.szSoftHandworkDownUrl},
      {904, 300, record.szAppPath}, {1212, 1024, record.szSoftUpDesc}, {2236, 50, record.szSoftUpDate}};
  for (const Text& t : texts) {
    SCOPED_TRACE(t.offset);
    // The size counts bytes, so szSoftVer "10012" is followed by 295 zeros and the multi-byte
    // description is padded by bytes, not characters.
    EXPECT_EQ(TextAt(bytes, t.offset, t.size), t.value + std::string(t.size - t.value.size(), '\0'));
  }
  EXPECT_EQ(bytes[2286], 0);
  EXPECT_EQ(bytes[2287], 0);
}

TEST(UpdateRecord, AFreshRecordHasNoExitMessageYet) {
  const UpdateRecordBytes bytes = PackUpdateSoftRecord(UpdateSoftRecord{});
  // A default record packs uExitMsg as all ones rather than zero.
  EXPECT_EQ(NumberAt(bytes, 1204), 0xFFFFFFFFu);
  EXPECT_EQ(NumberAt(bytes, 1208), 1u);
}

// A text longer than its field keeps size - 1 characters and the field's last byte zero; nothing
// spills into the next field.
TEST(UpdateRecord, LongTextsAreCutToTheirFieldSizeMinusOne) {
  struct Case {
    std::size_t offset;
    std::size_t size;
    // The accessor returns a reference, so one lambda both sets the long text and reads the
    // unpacked field back.
    std::function<std::string&(UpdateSoftRecord&)> field;
  };
  const Case cases[] = {
      {4, 300, [](UpdateSoftRecord& r) -> std::string& { return r.szSoftVer; }},
      {304, 300, [](UpdateSoftRecord& r) -> std::string& { return r.szSoftDownUrl; }},
      {604, 300, [](UpdateSoftRecord& r) -> std::string& { return r.szSoftHandworkDownUrl; }},
      {904, 300, [](UpdateSoftRecord& r) -> std::string& { return r.szAppPath; }},
      {1212, 1024, [](UpdateSoftRecord& r) -> std::string& { return r.szSoftUpDesc; }},
      {2236, 50, [](UpdateSoftRecord& r) -> std::string& { return r.szSoftUpDate; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    UpdateSoftRecord record = Sample();
    // Forty characters over the field, e.g. 90 for the 50-byte date, which must come out as 49 'x'
    // and a zero.
    c.field(record) = std::string(c.size + 40, 'x');
    const UpdateRecordBytes bytes = PackUpdateSoftRecord(record);
    EXPECT_EQ(TextAt(bytes, c.offset, c.size), std::string(c.size - 1, 'x') + '\0');
    // Any byte outside this field that differs from the plain sample's bytes means the long text
    // spilled into a neighbour or the reserved bytes; ASSERT stops at the first one.
    const UpdateRecordBytes unchanged = PackUpdateSoftRecord(Sample());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (i < c.offset || i >= c.offset + c.size) {
        ASSERT_EQ(bytes[i], unchanged[i]) << "byte " << i;
      }
    }
    UpdateSoftRecord read = UnpackUpdateSoftRecord(bytes);
    EXPECT_EQ(c.field(read), std::string(c.size - 1, 'x'));
  }
}

TEST(UpdateRecord, ReadsBackAsWritten) {
  const UpdateSoftRecord record = Sample();
  const UpdateSoftRecord read = UnpackUpdateSoftRecord(PackUpdateSoftRecord(record));
  EXPECT_EQ(read.hMainWnd, record.hMainWnd);
  EXPECT_EQ(read.szSoftVer, record.szSoftVer);
  EXPECT_EQ(read.szSoftDownUrl, record.szSoftDownUrl);
  EXPECT_EQ(read.szSoftHandworkDownUrl, record.szSoftHandworkDownUrl);
  EXPECT_EQ(read.szAppPath, record.szAppPath);
  EXPECT_EQ(read.uExitMsg, record.uExitMsg);
  // Compared with 1, not record.nFlag, since the packed flag is 1.
  EXPECT_EQ(read.nFlag, 1u);
  EXPECT_EQ(read.szSoftUpDesc, record.szSoftUpDesc);
  EXPECT_EQ(read.szSoftUpDate, record.szSoftUpDate);
}

// A record whose fields are full to their last byte (another writer) is read without running
// into the next field.
TEST(UpdateRecord, AFieldWithoutItsZeroIsReadWithinItsBounds) {
  UpdateRecordBytes bytes = PackUpdateSoftRecord(Sample());
  // No zero in the 50-byte date and the first reserved byte set too: a reader running past the
  // field would append 'r', and a full field yields all 50 bytes, not size - 1.
  std::memset(bytes.data() + 2236, 'd', 50);
  bytes[2286] = 'r';
  EXPECT_EQ(UnpackUpdateSoftRecord(bytes).szSoftUpDate, std::string(50, 'd'));
}

}  // namespace
