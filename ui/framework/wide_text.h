#pragma once
// GBK texts of the user interface as UTF-16, for the calls that take wide strings (GDI+, COM).
#include <string>

std::wstring WideFromGbk(const std::string& text);
