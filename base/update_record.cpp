/*
 * Converts the update record to and from its 2288-byte shared layout through the offset table
 * below. Numbers are stored little-endian across their field's bytes. Texts are copied into
 * zero-filled space and read back up to their first zero byte.
 */
#include "base/update_record.h"

#include <algorithm>
#include <cstring>

namespace {

// Offset and size of each field in the record.
struct Field {
  std::size_t offset;
  std::size_t size;
};
// The fields follow each other without gaps; the last ends at byte 2286, which leaves the final
// two bytes of the 2288 at zero.
constexpr Field kMainWnd{0, 4};
constexpr Field kSoftVer{4, 300};
constexpr Field kSoftDownUrl{304, 300};
constexpr Field kSoftHandworkDownUrl{604, 300};
constexpr Field kAppPath{904, 300};
constexpr Field kExitMsg{1204, 4};
constexpr Field kFlag{1208, 4};
constexpr Field kSoftUpDesc{1212, 1024};
constexpr Field kSoftUpDate{2236, 50};

// Byte i gets bits 8i to 8i+7, so 0x12345678 is stored as 78 56 34 12.
void PutNumber(UpdateRecordBytes& bytes, Field field, std::uint32_t value) {
  for (std::size_t i = 0; i < field.size; ++i) bytes[field.offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t NumberAt(const UpdateRecordBytes& bytes, Field field) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < field.size; ++i) value |= static_cast<std::uint32_t>(bytes[field.offset + i]) << (8 * i);
  return value;
}

void PutText(UpdateRecordBytes& bytes, Field field, const std::string& text) {
  // At most size - 1 bytes are copied: a 300-byte field takes 299, and its last byte keeps the
  // zero from the zero-filled array, because no terminator is written here.
  const std::size_t length = std::min(text.size(), field.size - 1);
  std::memcpy(bytes.data() + field.offset, text.data(), length);
}

std::string TextAt(const UpdateRecordBytes& bytes, Field field) {
  const auto* begin = reinterpret_cast<const char*>(bytes.data() + field.offset);
  // strnlen keeps the read inside the field, so a field with no zero byte yields all of its bytes.
  return std::string(begin, strnlen(begin, field.size));
}

}  // namespace

UpdateRecordBytes PackUpdateSoftRecord(const UpdateSoftRecord& record) {
  UpdateRecordBytes bytes{};
  PutNumber(bytes, kMainWnd, record.hMainWnd);
  PutText(bytes, kSoftVer, record.szSoftVer);
  PutText(bytes, kSoftDownUrl, record.szSoftDownUrl);
  PutText(bytes, kSoftHandworkDownUrl, record.szSoftHandworkDownUrl);
  PutText(bytes, kAppPath, record.szAppPath);
  PutNumber(bytes, kExitMsg, record.uExitMsg);
  PutNumber(bytes, kFlag, record.nFlag);
  PutText(bytes, kSoftUpDesc, record.szSoftUpDesc);
  PutText(bytes, kSoftUpDate, record.szSoftUpDate);
  return bytes;
}

UpdateSoftRecord UnpackUpdateSoftRecord(const UpdateRecordBytes& bytes) {
  UpdateSoftRecord record;
  record.hMainWnd = NumberAt(bytes, kMainWnd);
  record.szSoftVer = TextAt(bytes, kSoftVer);
  record.szSoftDownUrl = TextAt(bytes, kSoftDownUrl);
  record.szSoftHandworkDownUrl = TextAt(bytes, kSoftHandworkDownUrl);
  record.szAppPath = TextAt(bytes, kAppPath);
  record.uExitMsg = NumberAt(bytes, kExitMsg);
  record.nFlag = NumberAt(bytes, kFlag);
  record.szSoftUpDesc = TextAt(bytes, kSoftUpDesc);
  record.szSoftUpDate = TextAt(bytes, kSoftUpDate);
  return record;
}
