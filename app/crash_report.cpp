/*
 * Builds the three texts a crash leaves behind: the file stem from the local time, the report body
 * from a CrashFacts, and the notice for the player. CodeText, Hex and Formatted turn codes,
 * addresses and times into report fields. Every report line ends in CR LF, and each trace goes
 * through RedactTrace before it is written.
 */
#include "app/crash_report.h"

#include <cstdio>

#include "base/moment_stamp.h"
#include "base/trace_redaction.h"

namespace {

struct CodeName {
  std::uint32_t code;
  const char* name;
};

// CodeText looks codes up here; a code not listed is shown as bare hex.
constexpr CodeName kCodeNames[] = {
    {kTerminationCode, "C++ termination (an exception nobody caught)"},
    {kAbortCode, "abort() called"},
    {0xC0000005, "access violation"},
    {0xC00000FD, "stack overflow"},
    {0xC0000094, "integer division by zero"},
    {0xC000001D, "illegal instruction"},
    {0xC0000409, "stack buffer overrun"},
    {0xC0000374, "heap corruption"},
    {0x80000003, "breakpoint"},
};

// Always eight hex digits: 0xC0000005 gives "0xC0000005 (access violation)", while an unlisted
// 0x12345 gives just "0x00012345".
std::string CodeText(std::uint32_t code) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(code));
  for (const CodeName& known : kCodeNames) {
    if (known.code == code) return std::string(hex) + " (" + known.name + ")";
  }
  return hex;
}

// A 64-bit value needs 18 characters with its "0x", so 24 leaves room for the terminator.
std::string Hex(std::uintptr_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

std::string Formatted(const std::tm& time, const char* format) {
  char text[32] = {};
  std::strftime(text, sizeof text, format, &time);
  return text;
}

}  // namespace

std::string CrashFileStem(const std::tm& localTime) { return "Tavrix-crash-" + MomentStamp(localTime); }

std::string CrashReportText(const CrashFacts& facts) {
  std::string text = "Tavrix crash report\r\n";
  text += "Version: " + facts.version + "\r\n";
  text += "Time: " + Formatted(facts.localTime, "%Y-%m-%d %H:%M:%S") + "\r\n";
  text += "Exception: " + CodeText(facts.code) + "\r\n";
  // A termination carries no faulting address, so the Address line is left out for it.
  if (facts.code != kTerminationCode) {
    text += "Address: " + Hex(facts.address);
    if (!facts.module.empty()) text += " (" + facts.module + " + " + Hex(facts.moduleOffset) + ")";
    text += "\r\n";
  }
  text += "Thread: " + std::to_string(facts.thread) + "\r\n";
  text += "Last traces, oldest first:\r\n";
  if (facts.traces.empty()) text += "  (none)\r\n";
  // Each trace is redacted before it is written, so what could name the player never reaches the
  // file.
  for (const std::string& trace : facts.traces) text += "  " + RedactTrace(trace, {}) + "\r\n";
  text += "This report stays on this computer: the tool sends nothing anywhere.\r\n";
  return text;
}

std::string CrashNoticeText(const std::string& folder, const std::vector<std::string>& written) {
  const std::string opening = "飞车Tavrix 遇到了无法处理的错误，必须关闭。\r\n\r\n";
  // With no file written, the notice names only the folder and says it cannot be written to.
  if (written.empty()) return opening + "错误报告没能保存到：\r\n" + folder + "\r\n（这个文件夹不能写入）";
  std::string text = opening + "错误报告保存在：\r\n" + folder + "\r\n";
  for (const std::string& file : written) text += file + "\r\n";
  return text + "\r\n这些文件只保存在你的电脑上，不会被发送到任何地方。";
}
