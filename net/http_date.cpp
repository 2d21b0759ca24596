// HTTP dates in the RFC 1123 form ("wed, 21 oct 2015 07:28:00 gmt"), read as local time.
#include <algorithm>

#include "net/http_download.h"
#include "net/http_text.h"

namespace {

const std::string kMonths = "jan,feb,mar,apr,may,jun,jul,aug,sep,oct,nov,dec";
constexpr std::int64_t kYearLimit = 1000000;  // keeps the year's arithmetic in range

// Clamps each field to -99..99 before it is cast to int.
int Number(const std::string& text) { return static_cast<int>(std::clamp<std::int64_t>(LeadingNumber(text), -99, 99)); }

int MonthOf(const std::string& abbreviation) {
  const std::size_t found = kMonths.find(Lowered(abbreviation));
  // Each entry takes 4 characters, its 3 letters and a comma: "oct" is found at 36, and 36 / 4 + 1
  // = 10. An unknown name gives January.
  return found == std::string::npos ? 1 : static_cast<int>(found / 4) + 1;
}

}  // namespace

std::time_t CHttpDownload::ParseHttpDate(const std::string& text) {
  const std::size_t comma = text.find(',');
  const std::string date = TrimmedLeft(comma == std::string::npos ? text : text.substr(comma + 1));
  std::tm fields{};
  // For "21 oct 2015 07:28:00 gmt", the day is "21" and the month is "oct".
  fields.tm_mday = Number(Mid(date, 0, 2));
  fields.tm_mon = MonthOf(Mid(date, 3, 3)) - 1;

  const std::string rest = TrimmedLeft(Mid(date, 6));
  const std::size_t gap = rest.find_first_of(" \t");
  // Without a gap after the year, the year becomes 2000 and the clock is read from that same rest.
  const std::int64_t year = gap == std::string::npos ? 2000 : LeadingNumber(rest.substr(0, gap));
  fields.tm_year = static_cast<int>(std::clamp(year, -kYearLimit, kYearLimit) - 1900);

  const std::string clock = gap == std::string::npos ? rest : rest.substr(gap + 1);
  fields.tm_hour = Number(Mid(clock, 0, 2));
  fields.tm_min = Number(Mid(clock, 3, 2));
  fields.tm_sec = Number(Mid(clock, 6, 2));
  // -1 lets mktime decide daylight saving time for the local date.
  fields.tm_isdst = -1;
  return std::mktime(&fields);
}
