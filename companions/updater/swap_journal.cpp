/*
 * Writes and reads back the swap journal as CRLF text: a header line, a phase line, one "replace "
 * or "add " line per entry in placing order, and an "end " line with the entry count.
 * ParseSwapJournal accepts only text shaped exactly that way. The last line must be ended, the
 * phase must be one of the four names, each path must pass IsSwapPath, no two paths may fold to
 * one name, and the count must match. A journal cut off part way therefore reads as nothing rather
 * than as a shorter list.
 */
#include "companions/updater/swap_journal.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "archive/zip_entry_name.h"
#include "codec/text_lines.h"

namespace {

constexpr std::string_view kHeader = "Tavrix swap journal 1";
constexpr std::string_view kPhase = "phase ";
constexpr std::string_view kReplace = "replace ";
constexpr std::string_view kAdd = "add ";
constexpr std::string_view kEnd = "end ";

// One table serves both directions, so any phase PhaseName writes reads back through PhaseNamed.
constexpr std::pair<SwapPhase, std::string_view> kPhaseNames[] = {{SwapPhase::kCopying, "copying"},
                                                                  {SwapPhase::kPlacing, "placing"},
                                                                  {SwapPhase::kStarting, "starting"},
                                                                  {SwapPhase::kUndoing, "undoing"}};

std::string_view PhaseName(SwapPhase phase) {
  for (const auto& [value, name] : kPhaseNames) {
    if (value == phase) return name;
  }
  // Reached only for a value outside the table; the journal then carries an empty phase name,
  // which fails to parse.
  return {};
}

std::optional<SwapPhase> PhaseNamed(std::string_view name) {
  for (const auto& [value, text] : kPhaseNames) {
    if (text == name) return value;
  }
  return std::nullopt;
}

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// Tries the "replace " tag first, then "add ". The path after the tag must pass IsSwapPath itself,
// so a folder path makes the line, and so the whole journal, unreadable.
std::optional<SwapEntry> EntryOf(std::string_view line) {
  for (const bool replaces : {true, false}) {
    const std::string_view tag = replaces ? kReplace : kAdd;
    if (StartsWith(line, tag) && IsSwapPath(line.substr(tag.size()))) {
      return SwapEntry{std::string(line.substr(tag.size())), replaces};
    }
  }
  return std::nullopt;
}

}  // namespace

bool IsSwapPath(std::string_view relative) {
  // Control characters, CR and LF among them, are refused first, since a path holding a line end
  // would split its journal line in two.
  if (std::any_of(relative.begin(), relative.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; })) {
    return false;
  }
  ZipEntryName parsed;
  // Beyond that the zip entry name rules decide, and a name parsed as a folder is refused because
  // a swap moves files only.
  return ParseZipEntryName(relative, parsed) && !parsed.isFolder;
}

std::string SwapJournalText(const SwapJournal& journal) {
  // Example: phase kPlacing with a.dll replacing and b.txt added gives the header, "phase
  // placing", "replace a.dll", "add b.txt" and "end 2", each followed by CRLF.
  std::string text =
      std::string(kHeader) + "\r\n" + std::string(kPhase) + std::string(PhaseName(journal.phase)) + "\r\n";
  for (const SwapEntry& entry : journal.entries) {
    text += std::string(entry.replaces ? kReplace : kAdd) + entry.relative + "\r\n";
  }
  return text + std::string(kEnd) + std::to_string(journal.entries.size()) + "\r\n";
}

std::optional<SwapJournal> ParseSwapJournal(std::string_view text) {
  const TextLines split = SplitLines(text);
  const std::vector<std::string_view>& lines = split.lines;
  // At least the header, phase and end lines are needed; a last line without its line end means
  // the write stopped part way.
  if (!split.lastEnded || lines.size() < 3 || lines[0] != kHeader || !StartsWith(lines[1], kPhase)) return std::nullopt;
  const auto phase = PhaseNamed(lines[1].substr(kPhase.size()));
  if (!phase) return std::nullopt;
  SwapJournal journal{*phase, {}};
  std::set<std::string> named;
  // The lines between the phase line and the last are entries; i + 1 < size stops before the end
  // line.
  for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
    auto entry = EntryOf(lines[i]);
    // Duplicates are found on the folded name: "A.dll" and "a.dll" are one file on Windows, so a
    // second entry for it makes the journal damaged.
    if (!entry || !named.insert(FoldedName(entry->relative)).second) return std::nullopt;
    journal.entries.push_back(std::move(*entry));
  }
  // The count catches lost or extra lines: with two entries read, the last line must be exactly
  // "end 2".
  if (lines.back() != std::string(kEnd) + std::to_string(journal.entries.size())) return std::nullopt;
  return journal;
}

// Each byte goes through std::tolower on its own, so the fold works byte by byte rather than by
// character.
std::string FoldedName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}
