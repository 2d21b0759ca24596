#pragma once
// The validator kept beside a working file: the response that began the file named it, and
// only a response with the same validator may continue the file.
#include <string>

std::string ValidatorPath(const std::string& workingFile);
// Empty when none is kept.
std::string StoredValidator(const std::string& workingFile);
// Keeps `validator` (none when empty); false when the old one may still be there.
bool StoreValidator(const std::string& workingFile, const std::string& validator);
