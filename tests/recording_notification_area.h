#pragma once
// A notification area that records every call, for the tray icon's tests.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/notification_area.h"

namespace tests {

constexpr std::uintptr_t kOwnModule = 0x400000;
constexpr std::uintptr_t kStandardIcon = 0x7F00;

// Every call in order as text; the records sent, in order, beside it.
class RecordingArea final : public platform::NotificationArea {
 public:
  using NotifyRecord = platform::NotifyRecord;

  bool Add(const NotifyRecord& record) override { return Send("add", record); }
  bool Modify(const NotifyRecord& record) override { return Send("modify", record); }
  bool Delete(const NotifyRecord& record) override { return Send("delete", record); }

  // Each successful load gives a new handle, so that a reload is visible.
  std::uintptr_t LoadIconResource(std::uintptr_t instance, std::uint32_t number) override {
    calls.push_back("load " + std::to_string(instance) + " " + std::to_string(number));
    if (missing.count(number) != 0) return 0;
    return ++lastIcon;
  }
  std::uintptr_t StandardIcon() override {
    calls.push_back("standard");
    return kStandardIcon;
  }
  std::uintptr_t ProgramModule() override { return kOwnModule; }
  void DestroyIcon(std::uintptr_t icon) override { calls.push_back("destroy " + std::to_string(icon)); }

  void Clear() {
    calls.clear();
    records.clear();
  }

  std::vector<std::string> calls;
  std::vector<NotifyRecord> records;
  std::set<std::uint32_t> missing;
  std::uintptr_t lastIcon = 0x100;

 private:
  bool Send(const char* operation, const NotifyRecord& record) {
    calls.push_back(operation);
    records.push_back(record);
    return true;
  }
};

}  // namespace tests
