/*
 * Formats a local time as the 15-character stamp that names reports.
 */
#include "base/moment_stamp.h"

std::string MomentStamp(const std::tm& localTime) {
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &localTime);
  return text;
}
