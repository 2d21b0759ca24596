#include "net/working_file.h"

#include <fstream>
#include <iterator>

#include "platform/files.h"

std::string ValidatorPath(const std::string& workingFile) { return workingFile + ".tag"; }

std::string StoredValidator(const std::string& workingFile) {
  std::ifstream in(ValidatorPath(workingFile), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool StoreValidator(const std::string& workingFile, const std::string& validator) {
  const std::string path = ValidatorPath(workingFile);
  if (!validator.empty()) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << validator;
    out.close();
    if (out.good()) return true;
  }
  return !platform::FileExists(path) || platform::RemoveFile(path);
}
