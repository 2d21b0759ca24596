#pragma once
// A shell for tests: it records every message box and every open, answers message boxes with a
// chosen answer, and serves registry texts and the documents folder from its own tables.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/shell.h"

namespace platform::sim {

class RecordingShell final : public Shell {
 public:
  struct Message {
    std::uintptr_t owner = 0;
    std::string text;
    std::string caption;
    unsigned style = 0;
    bool operator==(const Message&) const = default;
  };
  struct Opened {
    std::string verb;
    std::string target;
    int show = 0;
    bool operator==(const Opened&) const = default;
  };

  int ShowMessage(std::uintptr_t owner, const std::string& text, const std::string& caption, unsigned style) override;
  void Open(const std::string& verb, const std::string& target, int show) override;
  std::string ReadMachineText(const std::string& key, const std::string& value, std::size_t maxBytes) override;
  std::string DocumentsFolder() override { return documents_; }

  // A registry value; texts longer than a reader's limit cannot be read, as with the registry.
  void SetMachineText(const std::string& key, const std::string& value, const std::string& text);
  void SetDocumentsFolder(const std::string& folder) { documents_ = folder; }
  // Runs while a message box is shown, before it is answered.
  void OnMessage(std::function<void(const Message&)> handler) { onMessage_ = std::move(handler); }
  void SetAnswer(int answer) { answer_ = answer; }

  const std::vector<Message>& Messages() const { return messages_; }
  const std::vector<Opened>& Opens() const { return opens_; }

 private:
  std::vector<Message> messages_;
  std::vector<Opened> opens_;
  std::map<std::pair<std::string, std::string>, std::string> machineTexts_;
  std::string documents_;
  std::function<void(const Message&)> onMessage_;
  int answer_ = kAnswerOk;
};

}  // namespace platform::sim
