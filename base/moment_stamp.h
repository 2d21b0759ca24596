#pragma once
// The moment as the tool's reports are named after it: "YYYYMMDD-HHMMSS".
#include <ctime>
#include <string>

std::string MomentStamp(const std::tm& localTime);
