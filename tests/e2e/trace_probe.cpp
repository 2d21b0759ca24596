// Writes known traces, for the test that reads them as a debugger would.
#include <string>

#include "base/debug_trace.h"

int main() {
  const std::string text = "A" + std::string(598, 'x') + "Z";
  DebugTrace("%s", text.c_str());
  DebugTrace("%s=%d\n", "起跑加速", 1);
  return 0;
}
