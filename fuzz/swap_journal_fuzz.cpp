// The swap's journal is read back from the disk, where anything may have become of it: a journal
// that reads holds only paths inside the tool's folder and is written back as the same journal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "companions/updater/swap_journal.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto journal = ParseSwapJournal(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!journal) return 0;
  for (const SwapEntry& entry : journal->entries) Check(IsSwapPath(entry.relative));
  Check(ParseSwapJournal(SwapJournalText(*journal)) == journal);
  return 0;
}
