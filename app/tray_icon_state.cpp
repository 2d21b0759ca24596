/*
 * Keeps the notification-area icon's tip, icon handle and visibility, and sends the shell an add,
 * modify or delete record built from them. While the icon is hidden, changes are only stored and
 * go out together with the next add.
 */
#include "app/tray_icon_state.h"

namespace {

std::string Clip(const char* text, std::size_t length) {
  std::string clipped(text != nullptr ? text : "");
  if (clipped.size() > length) clipped.resize(length);
  return clipped;
}

}  // namespace

TrayIconState::TrayIconState(platform::NotificationArea& area, std::uintptr_t window, std::uint32_t callbackMessage,
                             const char* tip, std::uint32_t iconId, std::uintptr_t instance, bool visible)
    : m_area(area), m_hwndNotify(window), m_uNotifyMessage(callbackMessage), m_strTip(Clip(tip, kTrayTipLength)) {
  LoadIconNumber(instance, iconId);
  m_uIconNumber = iconId;
  // m_uId is fixed here; later SetIcon calls change only the icon number, so the shell keeps
  // seeing the same id.
  m_uId = iconId;
  SetVisible(visible);
}

TrayIconState::~TrayIconState() {
  SetVisible(false);
  SetIcon(0);
}

void TrayIconState::SetTipText(const char* tip) {
  m_strTip = Clip(tip, kTrayTipLength);
  if (m_bVisible) m_area.Modify(Record(platform::kNotifyTip));
}

void TrayIconState::SetIcon(std::uint32_t iconId) {
  if (iconId == m_uIconNumber) return;
  if (m_hIcon != 0) m_area.DestroyIcon(m_hIcon);
  LoadIconNumber(m_area.ProgramModule(), iconId);
  m_uIconNumber = iconId;
  if (m_bVisible) m_area.Modify(Record(platform::kNotifyIcon));
}

bool TrayIconState::SetVisible(bool visible) {
  if (visible == m_bVisible) return true;
  m_bVisible = visible;
  if (visible) {
    m_area.Add(Record(platform::kNotifyMessage | platform::kNotifyIcon | platform::kNotifyTip));
  } else {
    // A delete needs only the window and the id, so the record carries no flags.
    m_area.Delete(Record(0));
  }
  return true;
}

// Only the low 16 bits name a resource; a missing one gives the standard application icon.
void TrayIconState::LoadIconNumber(std::uintptr_t instance, std::uint32_t iconId) {
  m_hIcon = m_area.LoadIconResource(instance, iconId & 0xFFFF);
  if (m_hIcon == 0) m_hIcon = m_area.StandardIcon();
}

platform::NotifyRecord TrayIconState::Record(std::uint32_t flags) const {
  platform::NotifyRecord record;
  record.window = m_hwndNotify;
  record.id = m_uId;
  record.flags = flags;
  if (flags & platform::kNotifyMessage) record.callbackMessage = m_uNotifyMessage;
  if (flags & platform::kNotifyIcon) record.icon = m_hIcon;
  // The stored tip can hold 255 characters, but each record carries at most the first 127.
  if (flags & platform::kNotifyTip) record.tip = Clip(m_strTip.c_str(), kTrayShownTipLength);
  return record;
}
