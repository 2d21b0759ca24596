#pragma once
// GBK texts of the user interface as UTF-16 and back, for the calls that take wide strings (GDI+, COM).
#include <string>

std::wstring WideFromGbk(const std::string& text);
// Characters that GBK lacks become "?".
std::string GbkFromWide(const std::wstring& text);
