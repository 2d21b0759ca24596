/*
 * Counts the handles one process holds by reading the whole system handle table through ntdll's
 * NtQuerySystemInformation and counting the entries whose process id matches. The buffer starts at
 * 65536 pointer-sized words and doubles for as long as the call reports it too small. Any other
 * failure gives 0.
 */
#include "tests/process_handles.h"

#include <winternl.h>

#include <vector>

namespace {

// One entry of the system's handle table.
struct SystemHandleEntry {
  ULONG processId;
  BYTE objectType;
  BYTE flags;
  USHORT handle;
  PVOID object;
  ACCESS_MASK access;
};

}  // namespace

DWORD HandlesOfProcess(DWORD processId) {
  using QueryFunction = NTSTATUS(NTAPI*)(ULONG, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<QueryFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  constexpr NTSTATUS kTooSmall = static_cast<NTSTATUS>(0xC0000004);
  // The entry count, then the entries at pointer alignment.
  std::vector<ULONG_PTR> buffer(1 << 16);
  const auto ask = [&] {
    ULONG length = 0;
    return query(16, buffer.data(), static_cast<ULONG>(buffer.size() * sizeof(ULONG_PTR)), &length);
  };
  NTSTATUS status = ask();
  // The length the call reports is not used; the loop only grows the buffer and asks again.
  for (; status == kTooSmall; status = ask()) buffer.resize(buffer.size() * 2);
  if (status != 0) return 0;
  const auto entries = static_cast<ULONG>(buffer[0]);
  const auto* entry = reinterpret_cast<const SystemHandleEntry*>(buffer.data() + 1);
  DWORD count = 0;
  for (ULONG i = 0; i < entries; ++i) count += entry[i].processId == processId ? 1 : 0;
  return count;
}
