/*
 * Gathers what the tool sees of the game window and its own state, then writes it as CR LF text.
 * TakeGameSnapshot finds the window, enters its DPI awareness, reads its geometry, captures the
 * client area, reads every probe pixel through one client DC, restores the previous awareness and
 * then draws the marks on the capture. DiagnosticText formats the facts line by line and passes
 * each trace through RedactTrace before appending it.
 */
#include "automation/diagnostic_report.h"

#include <cstdio>

#include "automation/game_facts.h"
#include "automation/game_window.h"
#include "automation/pixel_probe.h"
#include "base/moment_stamp.h"
#include "base/trace_redaction.h"

namespace {

// snprintf cuts each piece to 255 bytes and always terminates the buffer.
std::string Format(const char* format, auto... args) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// ---- The snapshot

ProbeReading ReadNear(platform::GameDesktop& desktop, platform::DeviceContext dc, std::string name, platform::Point at,
                      int r, int g, int b, int tolerance) {
  // Without a device context the reading is kInvalidColor, which ColorText shows as unreadable.
  const platform::Color read =
      dc == platform::DeviceContext::kNone ? platform::kInvalidColor : desktop.ReadPixel(dc, at.x, at.y);
  // wanted holds the one target colour; holds is ColorNear's verdict on the read value with the
  // per-channel tolerance.
  return {std::move(name), at, read, {platform::MakeColor(r, g, b)}, tolerance, ColorNear(read, r, g, b, tolerance)};
}

std::vector<ProbeReading> ReadProbes(platform::GameDesktop& desktop, platform::WindowHandle window,
                                     const platform::Rect& outer, bool windows7) {
  // One DC serves every probe and is released at the end, only when one was obtained.
  const platform::DeviceContext dc = desktop.GetClientDC(window);
  const game::FrameAllowance frame = FrameAllowanceOf(windows7);
  std::vector<ProbeReading> probes;
  const char* startNames[] = {"START A", "START B", "START C"};
  for (int i = 0; i < 3; ++i) {
    // Start probes wait for white, 255,255,255, within kStartSignalTolerance.
    probes.push_back(ReadNear(desktop, dc, startNames[i],
                              StartSignalPoint(EstimatedClientSize(outer, frame), game::kStartSignal[i]), 255, 255, 255,
                              game::kStartSignalTolerance));
  }
  // n numbers the ready probes from 1 in kReadyProbe order.
  int n = 0;
  for (const game::ProbePixel& probe : game::kReadyProbe) {
    probes.push_back(ReadNear(desktop, dc, "READY " + std::to_string(++n),
                              ReadyProbePoint(probe, IsNarrowWidth(outer.Width())), probe.r, probe.g, probe.b,
                              game::kReadyProbeTolerance));
  }
  const platform::Point teal = TealMarkPoint(outer, frame);
  const platform::Color read =
      dc == platform::DeviceContext::kNone ? platform::kInvalidColor : desktop.ReadPixel(dc, teal.x, teal.y);
  // REARM waits for any kTealMarks colour with tolerance 0, and holds comes from IsTealMarkColor
  // rather than ColorNear.
  probes.push_back(
      {"REARM", teal, read, {std::begin(game::kTealMarks), std::end(game::kTealMarks)}, 0, IsTealMarkColor(read)});
  if (dc != platform::DeviceContext::kNone) desktop.ReleaseClientDC(window, dc);
  return probes;
}

Picture Capture(platform::GameDesktop& desktop, platform::WindowHandle window, const platform::Rect& client) {
  Picture picture;
  // An empty client or a failed capture gives a Picture with no pixels, which TakeGameSnapshot and
  // AppendGame read as no capture.
  if (client.Width() <= 0 || client.Height() <= 0 || !desktop.CaptureClient(window, client, picture.pixels)) {
    return {};
  }
  picture.width = client.Width();
  picture.height = client.Height();
  return picture;
}

// ---- The text

const char* AwarenessText(platform::DpiAwareness awareness) {
  switch (awareness) {
    case platform::DpiAwareness::kUnaware:
      return "不感知 (由系统放大)";
    case platform::DpiAwareness::kSystem:
      return "系统级";
    case platform::DpiAwareness::kPerMonitor:
      return "每显示器";
    default:
      return "未知";
  }
}

std::string ColorText(platform::Color c) {
  if (c == platform::kInvalidColor) return "无法读取";
  return Format("%d,%d,%d", platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c));
}

std::string ProbeLine(const ProbeReading& probe) {
  std::string wanted;
  // Several wanted colours are joined with the separator, so a probe with two targets lists both.
  for (const platform::Color c : probe.wanted) wanted += (wanted.empty() ? "" : " 或 ") + ColorText(c);
  // %-8s pads the name to eight columns so the probe lines line up.
  return Format("  %-8s (%d,%d): 读到 %s, 等待 %s ±%d, %s", probe.name.c_str(), probe.at.x, probe.at.y,
                ColorText(probe.read).c_str(), wanted.c_str(), probe.tolerance, probe.holds ? "符合" : "不符");
}

void AppendGame(std::string& text, const GameSnapshot& game) {
  const platform::Rect& o = game.outer;
  text += "游戏窗口: 找到\r\n";
  text += Format("  类名: %s\r\n", game::kWindowClass);
  text += Format("  窗口矩形: (%d,%d)-(%d,%d), %dx%d\r\n", o.left, o.top, o.right, o.bottom, o.Width(), o.Height());
  text += Format("  客户区: %dx%d\r\n", game.client.Width(), game.client.Height());
  text += Format("  DPI 感知: %s\r\n", AwarenessText(game.awareness));
  text += Format("  大小档: %d%s\r\n", game.sizeClass, game.narrow ? " (窄窗口)" : "");
  if (game.minimized) text += "  已最小化: 工具不读取最小化的游戏窗口\r\n";
  text += game.picture.pixels.empty() ? "  截图: 无法截取\r\n" : "  截图: 同名 .png\r\n";
  text += "探测点:\r\n";
  for (const ProbeReading& probe : game.probes) text += ProbeLine(probe) + "\r\n";
}

}  // namespace

std::optional<GameSnapshot> TakeGameSnapshot(platform::GameDesktop& desktop, bool windows7) {
  const platform::WindowHandle window = FindGameWindow(desktop);
  if (window == platform::WindowHandle::kNone) return std::nullopt;
  // The previous awareness is kept so it can be restored once geometry, capture and probes have
  // been read.
  const std::uintptr_t previous = desktop.EnterWindowDpiAwareness(window);
  GameSnapshot snapshot;
  snapshot.outer = desktop.WindowRect(window);
  snapshot.client = desktop.ClientRect(window);
  snapshot.awareness = desktop.WindowDpiAwareness(window);
  snapshot.sizeClass = GameSizeClassOfWidth(snapshot.outer.Width());
  snapshot.narrow = IsNarrowWidth(snapshot.outer.Width());
  snapshot.minimized = desktop.IsMinimized(window);
  snapshot.picture = Capture(desktop, window, snapshot.client);
  // Probes read the live window, not the captured picture, so a redraw between the two can make
  // them differ.
  snapshot.probes = ReadProbes(desktop, window, snapshot.outer, windows7);
  // Restored before drawing, since DrawMarks works only on the picture.
  desktop.RestoreDpiAwareness(previous);
  if (!snapshot.picture.pixels.empty()) {
    DrawMarks(snapshot.picture, DiagnosticMarks(snapshot.outer, windows7));
  }
  return snapshot;
}

std::string DiagnosticFileStem(const std::tm& localTime) { return MomentStamp(localTime); }

std::string DiagnosticText(const DiagnosticFacts& facts, std::span<const std::string> secrets) {
  const std::tm& t = facts.localTime;
  std::string text = "飞车Tavrix 诊断信息\r\n";
  // tm_year counts from 1900 and tm_mon from 0, hence the corrections.
  text += Format("时间: %04d-%02d-%02d %02d:%02d:%02d\r\n", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                 t.tm_min, t.tm_sec);
  text += "版本: " + facts.version + "\r\n";
  text += Format("Windows: %u.%u (平台 %u)%s\r\n", facts.windows.major, facts.windows.minor, facts.windows.platformId,
                 facts.windows7 ? ", Windows 7 的边框估算" : "");
  text += Format("显示缩放: %d%%\r\n", facts.displayScale);
  if (facts.game) {
    AppendGame(text, *facts.game);
  } else {
    text += "游戏窗口: 未找到游戏窗口 (类名 " + std::string(game::kWindowClass) + "), 没有截图\r\n";
  }
  text += "开关:";
  for (const auto& [name, on] : facts.switches) text += " " + name + "=" + (on ? "开" : "关");
  text += "\r\n";
  text += Format("起跑加速状态: %s\r\n", BoostPhaseName(facts.boost));
  if (!facts.hookInstalled) {
    text += "键盘钩子: 未安装\r\n";
  } else if (facts.hook.reinstalls == 0) {
    text += "键盘钩子: 已安装, 看门狗从未重装\r\n";
  } else {
    text += Format("键盘钩子: 已安装, 看门狗重装 %u 次, 最近一次在 %u 秒前\r\n", facts.hook.reinstalls,
                   facts.hook.sinceLastReinstall / 1000);
  }
  text += Format("最近的记录 (%zu 条):\r\n", facts.traces.size());
  for (const std::string& trace : facts.traces) {
    // Redaction comes first; trailing CR and LF are then stripped so each trace ends in exactly
    // one CR LF.
    std::string line = RedactTrace(trace, secrets);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    text += "  " + line + "\r\n";
  }
  return text;
}
