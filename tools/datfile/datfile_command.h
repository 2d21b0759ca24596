#pragma once
// The publisher's command that writes the data file from plain page addresses and reads it back:
//   datfile write <file> word1=<address> word2=<address>
//   datfile read <file>
// Texts are taken and given in the system's code page, as they are.
#include <string>
#include <vector>

namespace datfile {

// Exit codes of the command.
enum ExitCode { kDone = 0, kReadFailed = 1, kUsage = 2, kWriteFailed = 3 };

// Runs the command on its arguments (without the program name); what it prints goes to `out`
// and its complaints to `err`.
int RunDatfile(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace datfile
