#include "automation/saved_clipboard.h"

#include <algorithm>
#include <initializer_list>

namespace {

using platform::GameDesktop;

// Each family: the forms the system derives from one another, the first found is the one kept.
constexpr std::initializer_list<unsigned> kTextForms = {platform::kClipboardUnicodeText, platform::kClipboardText,
                                                        platform::kClipboardOemText};
constexpr std::initializer_list<unsigned> kPictureForms = {platform::kClipboardDib, platform::kClipboardDibV5};
// Derived forms that need nothing kept of their own.
constexpr std::initializer_list<unsigned> kDerivedForms = {platform::kClipboardLocale, platform::kClipboardBitmap,
                                                           platform::kClipboardPalette};

bool Holds(const std::vector<unsigned>& formats, unsigned format) {
  return std::find(formats.begin(), formats.end(), format) != formats.end();
}

bool IsKnownForm(unsigned format) {
  for (const auto family : {kTextForms, kPictureForms, kDerivedForms}) {
    if (std::find(family.begin(), family.end(), format) != family.end()) return true;
  }
  return false;
}

// The family's first form on the clipboard with its bytes; false when one is held but unreadable.
bool KeepFirstForm(GameDesktop& desktop, const std::vector<unsigned>& held, std::initializer_list<unsigned> family,
                   SavedClipboard& saved) {
  for (const unsigned format : family) {
    if (!Holds(held, format)) continue;
    std::optional<std::string> bytes = desktop.ClipboardData(format);
    if (!bytes) return false;
    saved.formats.emplace_back(format, std::move(*bytes));
    return true;
  }
  return true;
}

}  // namespace

std::optional<SavedClipboard> SaveClipboard(GameDesktop& desktop) {
  const std::vector<unsigned> held = desktop.ClipboardFormats();
  if (!std::all_of(held.begin(), held.end(), IsKnownForm)) return std::nullopt;
  // A bitmap without its device-independent form cannot be read back as bytes.
  if (Holds(held, platform::kClipboardBitmap) && !Holds(held, platform::kClipboardDib) &&
      !Holds(held, platform::kClipboardDibV5)) {
    return std::nullopt;
  }
  SavedClipboard saved;
  if (!KeepFirstForm(desktop, held, kTextForms, saved) || !KeepFirstForm(desktop, held, kPictureForms, saved)) {
    return std::nullopt;
  }
  // The locale says which code page the Unicode text's plain form takes.
  if (Holds(held, platform::kClipboardLocale) && Holds(held, platform::kClipboardUnicodeText)) {
    std::optional<std::string> locale = desktop.ClipboardData(platform::kClipboardLocale);
    if (locale) saved.formats.emplace_back(platform::kClipboardLocale, std::move(*locale));
  }
  return saved;
}

bool RestoreClipboard(GameDesktop& desktop, const SavedClipboard& saved) {
  desktop.EmptyClipboard();
  bool whole = true;
  for (const auto& [format, bytes] : saved.formats) whole = desktop.SetClipboardData(format, bytes) && whole;
  return whole;
}
