#pragma once
// The update record that the tool publishes for its updater: 2288 bytes at fixed offsets, texts in
// the system code page, zero-filled, each cut to its field's size minus one so that a zero byte
// always ends it.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/shared_block.h"

struct UpdateSoftRecord {
  std::uint32_t hMainWnd = 0;  // the low 32 bits of the main window's handle
  std::string szSoftVer;
  std::string szSoftDownUrl;
  std::string szSoftHandworkDownUrl;
  std::string szAppPath;
  std::uint32_t uExitMsg = 0xFFFFFFFF;
  std::uint32_t nFlag = 1;
  std::string szSoftUpDesc;
  std::string szSoftUpDate;
};

using UpdateRecordBytes = std::array<std::uint8_t, kSharedRecordSize>;

// The record laid out for the shared block; the two reserved bytes at the end stay zero.
UpdateRecordBytes PackUpdateSoftRecord(const UpdateSoftRecord& record);
// The record as the updater reads it back: each text up to its first zero byte, never past its
// field.
UpdateSoftRecord UnpackUpdateSoftRecord(const UpdateRecordBytes& bytes);
