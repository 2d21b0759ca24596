// A stand-in for the updater: reads the update record the tool published, writes its fields into
// updater-started.txt beside itself, and asks the tool to exit with the record's exit message.
#include <windows.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string>

#include "base/update_record.h"

// Returns 1 when no record is published or it cannot be mapped, and 0 once the record's fields are
// written out and the exit message is posted.
int main() {
  // The mapping must already exist, created by whoever published the record; here it is only
  // opened for reading.
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, "NexoUpdateSoftMapping");
  if (mapping == nullptr) return 1;
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, kSharedRecordSize);
  if (view == nullptr) return 1;
  UpdateRecordBytes bytes;
  // Copies the record out of the shared view into a local buffer before unpacking it.
  std::memcpy(bytes.data(), view, bytes.size());
  const UpdateSoftRecord record = UnpackUpdateSoftRecord(bytes);
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path);
  folder.resize(folder.find_last_of('\\') + 1);
  std::ofstream(folder + "updater-started.txt", std::ios::binary) << record.szSoftVer << "\n"
                                                                  << record.szSoftDownUrl << "\n"
                                                                  << record.szSoftHandworkDownUrl << "\n"
                                                                  << record.szAppPath << "\n"
                                                                  << record.uExitMsg << "\n"
                                                                  << record.nFlag << "\n"
                                                                  << record.szSoftUpDesc << "\n"
                                                                  << record.szSoftUpDate << "\n"
                                                                  << record.hMainWnd << "\n";
  // hMainWnd holds the window handle as a 32-bit number, widened back to a pointer-sized HWND
  // here.
  PostMessageA(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(record.hMainWnd)), record.uExitMsg, 0, 0);
  return 0;
}
