#pragma once
// The tray's "显示/隐藏": a minimised window is restored, a visible one hidden, a hidden one
// restored and brought to the front.

enum class ShowHideAction { kRestore, kHide, kRestoreAndActivate };

constexpr ShowHideAction ShowHideActionFor(bool minimized, bool visible) {
  if (minimized) return ShowHideAction::kRestore;
  return visible ? ShowHideAction::kHide : ShowHideAction::kRestoreAndActivate;
}
