#pragma once
// What the tool keeps of a crash it cannot handle: a minidump and a short text beside the
// executable, named after the moment, and the one notice that tells the player where they are.
// Nothing is sent anywhere.
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The exception code given for a C++ termination (an exception nobody caught), and for abort().
constexpr std::uint32_t kTerminationCode = 0;
constexpr std::uint32_t kAbortCode = 0x40000015;

struct CrashFacts {
  std::string version;
  std::tm localTime{};
  std::uint32_t code = kTerminationCode;
  std::uintptr_t address = 0;
  std::string module;  // the file of the module holding the address; empty when unknown
  std::uintptr_t moduleOffset = 0;
  std::uint32_t thread = 0;
  std::vector<std::string> traces;  // oldest first
};

// "Tavrix-crash-YYYYMMDD-HHMMSS": the name of both files without its ending.
std::string CrashFileStem(const std::tm& localTime);

// The text file's content: version, time, exception, thread and the last traces without what could
// name the player (RedactTrace), CR LF lines.
std::string CrashReportText(const CrashFacts& facts);

// The message box text (GBK) naming the folder and the files that were really written; when none
// could be, it says so.
std::string CrashNoticeText(const std::string& folder, const std::vector<std::string>& written);
