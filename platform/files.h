#pragma once
// Files as the logic needs them.
#include <string>

namespace platform {

bool FileExists(const std::string& path);

}  // namespace platform
