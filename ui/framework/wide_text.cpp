/*
 * Converts between GBK text (code page 936) and UTF-16 in two passes: one call measures the
 * output, and a second fills a string of that size.
 */
#include "ui/framework/wide_text.h"

#include <windows.h>

namespace {
constexpr UINT kGbk = 936;
}  // namespace

std::wstring WideFromGbk(const std::string& text) {
  if (text.empty()) return {};
  // With a null output buffer the call returns the needed length; explicit sizes mean no
  // terminator is counted or written, and empty input returns early because a zero length makes
  // the call fail.
  const int length = MultiByteToWideChar(kGbk, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(kGbk, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string GbkFromWide(const std::wstring& text) {
  if (text.empty()) return {};
  const int length =
      WideCharToMultiByte(kGbk, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(kGbk, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr, nullptr);
  return narrow;
}
