/*
 * Parses the publisher's arguments and hands them to Write or Read. Every bad argument goes to err
 * together with the usage text and returns kUsage. Write checks each name=address argument against
 * the two known entry names, sorts the entries by name and passes them to WriteDataFile. Read
 * deciphers each entry with the same section and key, printing the entries it finds and reporting
 * every missing one.
 */
#include "tools/datfile/datfile_command.h"

#include <algorithm>

#include "base/data_file.h"
#include "platform/files.h"
#include "platform/profile_file.h"
#include "tools/datfile/data_file_writer.h"

namespace datfile {
namespace {

const char kUsageText[] =
    "usage: datfile write <file> word1=<address> word2=<address>\n"
    "       datfile read <file>\n";

const std::vector<std::string> kEntryNames = {kNewsPageEntry, kVideoPageEntry};

int Usage(std::string& err, const std::string& complaint) {
  err += "datfile: " + complaint + "\n" + kUsageText;
  return kUsage;
}

// The complaint about one "name=address" argument, or nothing when it is sound.
std::string CheckEntry(const std::string& arg, const std::vector<Entry>& taken, Entry& entry) {
  const std::size_t equals = arg.find('=');
  // The split is at the first '=', so an address may itself hold '=': "word1=a=b" gives name word1
  // and address "a=b".
  if (equals == std::string::npos) return "\"" + arg + "\" is not name=address";
  entry = {arg.substr(0, equals), arg.substr(equals + 1)};
  if (std::find(kEntryNames.begin(), kEntryNames.end(), entry.name) == kEntryNames.end()) {
    return "unknown entry \"" + entry.name + "\" (word1 or word2)";
  }
  const auto same = [&](const Entry& e) { return e.name == entry.name; };
  // Only entries already accepted are checked, so the second of two equal names is the one
  // refused.
  if (std::any_of(taken.begin(), taken.end(), same)) return entry.name + " is given twice";
  if (entry.address.empty()) return entry.name + " has no address";
  if (entry.address.size() > kMaxAddressLength) {
    return entry.name + " is longer than " + std::to_string(kMaxAddressLength) + " bytes";
  }
  // A CR or LF in the address would end the "name=hex" line early in the file.
  if (entry.address.find_first_of("\r\n") != std::string::npos) return entry.name + " holds a line break";
  return {};
}

int Write(const std::vector<std::string>& args, std::string& out, std::string& err) {
  // The arguments include the command word and the file, so four means "write", the file and both
  // entries.
  if (args.size() != 4) return Usage(err, "write takes the file and both entries");
  std::vector<Entry> entries;
  for (std::size_t i = 2; i < args.size(); ++i) {
    Entry entry;
    const std::string complaint = CheckEntry(args[i], entries, entry);
    if (!complaint.empty()) return Usage(err, complaint);
    entries.push_back(entry);
  }
  // Sorting puts word1 before word2 in the file, whatever order the arguments came in.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  if (!WriteDataFile(args[1], entries)) {
    err += "datfile: cannot write " + args[1] + "\n";
    return kWriteFailed;
  }
  out += "wrote " + args[1] + "\n";
  return kDone;
}

int Read(const std::vector<std::string>& args, std::string& out, std::string& err) {
  if (args.size() != 2) return Usage(err, "read takes the file only");
  const std::string& path = args[1];
  if (!platform::FileExists(path)) {
    err += "datfile: cannot read " + path + "\n";
    return kReadFailed;
  }
  int code = kDone;
  for (const std::string& name : kEntryNames) {
    // The plain profile read only tests that the entry is present and non-empty before it is
    // deciphered.
    if (platform::ReadProfileText(kDataFileSection, name, "", path).empty()) {
      err += "datfile: " + name + " is missing or empty\n";
      code = kReadFailed;
      // The loop goes on after a missing entry, so both can be reported; the exit code stays
      // kReadFailed even if the other entry prints.
      continue;
    }
    out += name + "=" + GetEncryptedProfileString(kDataFileSection, name, "", kDataFileKey, path) + "\n";
  }
  return code;
}

}  // namespace

int RunDatfile(const std::vector<std::string>& args, std::string& out, std::string& err) {
  if (args.empty()) return Usage(err, "no command");
  if (args[0] == "write") return Write(args, out, err);
  if (args[0] == "read") return Read(args, out, err);
  return Usage(err, "unknown command \"" + args[0] + "\"");
}

}  // namespace datfile
