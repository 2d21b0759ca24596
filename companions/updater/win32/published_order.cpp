/*
 * Opens the mapping the tool published, copies a fixed-size block out and unpacks it. The view and
 * the handle are both released before returning.
 */
#include "companions/updater/win32/published_order.h"

#include <windows.h>

#include <cstring>

std::optional<UpdateSoftRecord> ReadPublishedOrder() {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, kUpdateMappingName);
  if (mapping == nullptr) return std::nullopt;
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, kSharedRecordSize);
  std::optional<UpdateSoftRecord> record;
  if (view != nullptr) {
    UpdateRecordBytes bytes;
    std::memcpy(bytes.data(), view, bytes.size());
    record = UnpackUpdateSoftRecord(bytes);
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
  return record;
}
