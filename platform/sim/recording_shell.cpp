/*
 * Records message boxes and opens in call order, answers with the chosen answer, and serves
 * registry texts from a table keyed by key and value name.
 */
#include "platform/sim/recording_shell.h"

namespace platform::sim {

int RecordingShell::ShowMessage(std::uintptr_t owner, const std::string& text, const std::string& caption,
                                unsigned style) {
  const Message message{owner, text, caption, style};
  messages_.push_back(message);
  // The handler sees the message already recorded, before the answer is returned.
  if (onMessage_) onMessage_(message);
  return answer_;
}

void RecordingShell::Open(const std::string& verb, const std::string& target, int show) {
  opens_.push_back({verb, target, show});
}

std::string RecordingShell::ReadMachineText(const std::string& key, const std::string& value, std::size_t maxBytes) {
  const auto found = machineTexts_.find({key, value});
  // A text of maxBytes or more reads as empty. Example: with maxBytes 4, "abc" is returned but
  // "abcd" gives "".
  if (found == machineTexts_.end() || found->second.size() >= maxBytes) return {};
  return found->second;
}

void RecordingShell::SetMachineText(const std::string& key, const std::string& value, const std::string& text) {
  machineTexts_[{key, value}] = text;
}

}  // namespace platform::sim
