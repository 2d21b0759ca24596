// datfile: writes the data file from plain page addresses and reads it back (see datfile_command.h).
#include <cstdio>
#include <string>
#include <vector>

#include "tools/datfile/datfile_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string out;
  std::string err;
  const int code = datfile::RunDatfile(args, out, err);
  std::fputs(out.c_str(), stdout);
  std::fputs(err.c_str(), stderr);
  return code;
}
