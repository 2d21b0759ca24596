#pragma once
// The journal of a swap: a small text file in the tool's folder saying how far the swap of the
// tool's files has come, so that the next start of the updater finishes or undoes a swap that a
// crash or a power cut interrupted. It is always replaced whole (written beside, then renamed
// over), and anything in it that does not read back as the swap writes it makes it damaged.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* kSwapJournal = "TavrixUpdate.journal";
// A damaged journal is set aside under this name: kept to be looked at, never acted on.
constexpr const char* kDamagedSwapJournal = "TavrixUpdate.journal.bad";
// The journal's largest size; a longer file is damaged.
constexpr std::size_t kSwapJournalLimit = 1024 * 1024;

enum class SwapPhase {
  kCopying,   // the installed files are being copied aside; none of the tool's files changed yet
  kPlacing,   // the release's files are being renamed over the installed ones
  kStarting,  // every new file is in; the new tool has not shown that it starts
  kUndoing,   // the files kept aside are going back
};

struct SwapEntry {
  std::string relative;  // the file's path inside the tool's folder
  bool replaces;         // an installed file was there and is kept aside
  bool operator==(const SwapEntry&) const = default;
};

struct SwapJournal {
  SwapPhase phase = SwapPhase::kCopying;
  std::vector<SwapEntry> entries;  // in the order they are placed
  bool operator==(const SwapJournal&) const = default;
};

std::string SwapJournalText(const SwapJournal& journal);
// Nothing when the text is not a whole journal of sound entries.
std::optional<SwapJournal> ParseSwapJournal(std::string_view text);

// A path a swap may touch: relative, inside its folder, without control characters.
bool IsSwapPath(std::string_view relative);

// A file name as Windows compares it: letters of either case are the same name.
std::string FoldedName(std::string name);
