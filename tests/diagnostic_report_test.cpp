// The diagnostic's text: each field from the facts, a missing game window, and what never goes
// into it: accounts, passwords, queries of addresses, IP and e-mail addresses, the user's folder.
// A fixture saves a whole diagnostic with a café account, a password and addresses in the traces
// and reads both files back.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/diagnostic_files.h"
#include "automation/diagnostic_report.h"
#include "codec/png_writer.h"
#include "platform/sim/scheduler.h"
#include "platform/sim/sim_desktop.h"
#include "temp_dir.h"

namespace {

// tm_year counts years from 1900 and tm_mon counts months from zero; the stem and the text's time
// field show them as calendar values.
std::tm Moment() {
  std::tm time{};
  time.tm_year = 2026 - 1900;
  time.tm_mon = 11;
  time.tm_mday = 13;
  time.tm_hour = 17;
  time.tm_min = 25;
  time.tm_sec = 1;
  return time;
}

// Reads in binary mode so CRLF line ends stay as written. A file that is missing reads as an empty
// string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The hook pair {2, 5400} is shown in the text as 2 reinstalls, the last one 5 seconds ago. The
// second trace's trailing line break does not appear in the text.
DiagnosticFacts SomeFacts() {
  DiagnosticFacts facts;
  facts.version = "1.2.3.10011";
  facts.localTime = Moment();
  facts.windows = {2, 10, 0};
  facts.displayScale = 150;
  facts.switches = {{"起跑加速", true}, {"自动准备", false}};
  facts.boost = BoostPhase::kArmed;
  facts.hookInstalled = true;
  facts.hook = {2, 5400};
  facts.traces = {"进入线程！", "bCheckStartResA = 1\n"};
  return facts;
}

// The stem is year, month and day, a dash, then hour, minute and second, each padded with zeros.
TEST(DiagnosticReportTest, FilesAreNamedAfterTheMoment) { EXPECT_EQ(DiagnosticFileStem(Moment()), "20261213-172501"); }

TEST(DiagnosticReportTest, TheTextNamesEveryFieldOfTheGameAndTheTool) {
  platform::sim::Scheduler scheduler;
  platform::sim::SimDesktop desktop(scheduler);
  desktop.SetDisplayScale(150);
  // The outer rectangle is 1040 by 806, as printed beside its corners, and the client area is 1032
  // by 779.
  desktop.OpenGameWindow("GAMEAPP", {100, 50, 1140, 856}, 1032, 779, platform::sim::GameDpi::kUnaware);
  std::vector<std::uint32_t> white(1032 * 779, 0xFFFFFF);
  // An all-white screen satisfies START A (white within 1) but not READY 4 or REARM, so both
  // outcomes appear in one text.
  desktop.SetFramebuffer(white);
  DiagnosticFacts facts = SomeFacts();
  facts.game = TakeGameSnapshot(desktop, false);
  // No secrets are given, so only the built-in redactions apply.
  const std::string text = DiagnosticText(facts, {});
  for (const char* field :
       {"时间: 2026-12-13 17:25:01\r\n", "版本: 1.2.3.10011\r\n", "Windows: 10.0 (平台 2)\r\n", "显示缩放: 150%\r\n",
        "游戏窗口: 找到\r\n", "  类名: GAMEAPP\r\n", "  窗口矩形: (100,50)-(1140,856), 1040x806\r\n",
        "  客户区: 1032x779\r\n", "  DPI 感知: 不感知 (由系统放大)\r\n", "  大小档: 2\r\n",
        "  START A  (451,212): 读到 255,255,255, 等待 255,255,255 ±1, 符合\r\n",
        "  READY 4  (64,30): 读到 255,255,255, 等待 180,70,0 ±4, 不符\r\n",
        "  REARM    (1,770): 读到 255,255,255, 等待 18,125,122 或 25,129,132 或 24,131,127 ±0, 不符\r\n",
        "开关: 起跑加速=开 自动准备=关\r\n", "起跑加速状态: 待命\r\n",
        "键盘钩子: 已安装, 看门狗重装 2 次, 最近一次在 5 秒前\r\n",
        "最近的记录 (2 条):\r\n  进入线程！\r\n  bCheckStartResA = 1\r\n"}) {
    EXPECT_NE(text.find(field), std::string::npos) << field << "\nin:\n" << text;
  }
}

TEST(DiagnosticReportTest, WithoutAGameWindowTheTextSaysSoAndTheHookStateStill) {
  // SomeFacts sets no game snapshot, so this text is built without a game window.
  DiagnosticFacts facts = SomeFacts();
  facts.hookInstalled = false;
  facts.boost = BoostPhase::kOff;
  const std::string text = DiagnosticText(facts, {});
  EXPECT_NE(text.find("游戏窗口: 未找到游戏窗口 (类名 GAMEAPP), 没有截图\r\n"), std::string::npos) << text;
  // With no window there is no probe section.
  EXPECT_EQ(text.find("探测点"), std::string::npos);
  EXPECT_NE(text.find("键盘钩子: 未安装\r\n"), std::string::npos);
  EXPECT_NE(text.find("起跑加速状态: 关闭\r\n"), std::string::npos);
  facts.hookInstalled = true;
  // Zeroed hook counts read as never reinstalled.
  facts.hook = {};
  EXPECT_NE(DiagnosticText(facts, {}).find("键盘钩子: 已安装, 看门狗从未重装\r\n"), std::string::npos);
}

TEST(DiagnosticReportTest, AMinimisedGameIsNamedAsSuch) {
  platform::sim::Scheduler scheduler;
  platform::sim::SimDesktop desktop(scheduler);
  desktop.OpenGameWindow("GAMEAPP", {100, 50, 1140, 856}, 1032, 779);
  DiagnosticFacts facts = SomeFacts();
  facts.game = TakeGameSnapshot(desktop, false);
  const std::string shown = DiagnosticText(facts, {});
  desktop.SetMinimized(true);
  facts.game = TakeGameSnapshot(desktop, false);
  const std::string minimised = DiagnosticText(facts, {});
  // The minimised line appears only once the desktop reports the window as minimised.
  EXPECT_EQ(shown.find("已最小化"), std::string::npos);
  EXPECT_NE(minimised.find("  已最小化: 工具不读取最小化的游戏窗口\r\n"), std::string::npos) << minimised;
}

struct RedactCase {
  const char* trace;
  const char* expected;
};

TEST(DiagnosticReportTest, TracesLoseWhatCouldNameThePlayer) {
  // The short secret "ab" and the empty one must not blank ordinary text.
  const std::vector<std::string> secrets = {"88776655", "Secr3t!pw", "ab", ""};
  // The cases show what is replaced: a whole query after '?', though not a bare '?' at the end;
  // the values of account and psw, but not ver; a Token value; each part of a four-part IPv4
  // address, but not a five-part version or a part over 255; both halves of an e-mail address; and
  // the user-folder name under Users or documents and settings.
  const RedactCase cases[] = {
      {"登录 88776655 成功", "登录 *** 成功"},
      {"密码：Secr3t!pw", "密码：***"},
      {"ab cd", "ab cd"},  // too short to be told from ordinary text
      {"GET http://svc.example.com/Interface/x.aspx?uin=1&psw=abc HTTP/1.1",
       "GET http://svc.example.com/Interface/x.aspx?*** HTTP/1.1"},
      {"http://svc.example.com/a.aspx?", "http://svc.example.com/a.aspx?"},
      {"body account=player01&psw=hunter2&ver=3", "body account=***&psw=***&ver=3"},
      {"Token:abc;Size=3", "Token:***;Size=3"},
      {"connect 192.168.31.7:80 failed", "connect *.*.*.*:80 failed"},
      {"http://10.0.0.12/x", "http://*.*.*.*/x"},
      {"version 1.0.0.10011 from 1.2.3.4.5", "version 1.0.0.10011 from 1.2.3.4.5"},
      {"mail me@example.org now", "mail ***@*** now"},
      {"C:\\Users\\张三\\Desktop\\QQSpeed.exe", "C:\\Users\\***\\Desktop\\QQSpeed.exe"},
      {"c:\\documents and settings\\lee\\x", "c:\\documents and settings\\***\\x"},
      // A Chinese character whose second byte is '@' or '\' is one character, not a sign.
      {"a\x81\x40"
       "b.cn",
       "a\x81\x40"
       "b.cn"},
      {"\xB1\x5C"
       "users\\x",
       "\xB1\x5C"
       "users\\x"},
      {"m_bRunKeyFlag = 1", "m_bRunKeyFlag = 1"},
  };
  for (const RedactCase& c : cases) EXPECT_EQ(RedactTrace(c.trace, secrets), c.expected) << c.trace;
}

// The whole save with a saved café account, its password, a logged-in account and addresses in
// the traces: neither file holds any of them.
TEST(DiagnosticReportTest, SavedFilesHoldNoAccountPasswordOrAddress) {
  // A saved café account, its password and a logged-in account, passed as the secrets to redact.
  const std::vector<std::string> secrets = {"cafe_guest_0412", "pw-7f3k9q", "123456789"};
  DiagnosticFacts facts = SomeFacts();
  facts.traces = {"账号：cafe_guest_0412      密码：pw-7f3k9q",
                  "POST http://svc.example.com/Interface/ZirUveInfo.aspx?account=cafe_guest_0412",
                  "login state 0 account 123456789", "connect 203.0.113.9:8080",
                  "GamePath=C:\\Users\\player\\QQSpeed\\QQSpeed_Launch.exe"};
  // A small picture, so that the PNG file exists and is checked for leaks as well.
  const std::vector<std::uint32_t> pixels(4 * 3, 0x336699);
  TempDir dir;
  // Hands the save a folder that does not exist yet, so SaveDiagnosticFiles has to make it.
  const SavedDiagnostic saved = SaveDiagnosticFiles(dir.Prefix() + "Diagnostics/", DiagnosticFileStem(Moment()),
                                                    DiagnosticText(facts, secrets), EncodePng(4, 3, pixels));
  ASSERT_TRUE(saved.text);
  ASSERT_TRUE(saved.picture);
  const std::string text = ReadAll(dir.File("Diagnostics/20261213-172501.txt"));
  const std::string png = ReadAll(dir.File("Diagnostics/20261213-172501.png"));
  ASSERT_FALSE(text.empty());
  ASSERT_FALSE(png.empty());
  for (const std::string& file : {text, png}) {
    // "player" is the user-folder name taken from the GamePath trace.
    for (const char* leak : {"cafe_guest_0412", "pw-7f3k9q", "123456789", "203.0.113.9", "player"}) {
      EXPECT_EQ(file.find(leak), std::string::npos) << leak;
    }
  }
  // The address itself is kept; only the query after it is redacted.
  EXPECT_NE(text.find("http://svc.example.com/Interface/ZirUveInfo.aspx?***"), std::string::npos) << text;
}

TEST(DiagnosticFilesTest, ASecondSaveInTheSameSecondTakesTheNextName) {
  TempDir dir;
  const std::string folder = dir.Prefix() + "Diagnostics/";
  const SavedDiagnostic first = SaveDiagnosticFiles(folder, "20261213-172501", "one", "png-one");
  // An empty picture string writes no PNG and reports picture as false, yet still takes up the -2
  // name.
  const SavedDiagnostic second = SaveDiagnosticFiles(folder, "20261213-172501", "two", "");
  const SavedDiagnostic third = SaveDiagnosticFiles(folder, "20261213-172501", "three", "png-three");
  EXPECT_EQ(first.stem, "20261213-172501");
  EXPECT_TRUE(first.text && first.picture);
  EXPECT_EQ(second.stem, "20261213-172501-2");
  EXPECT_TRUE(second.text);
  EXPECT_FALSE(second.picture) << "no picture to write";
  // Each later save with the same stem takes the next free suffix: -2, then -3.
  EXPECT_EQ(third.stem, "20261213-172501-3");
  EXPECT_EQ(ReadAll(folder + "20261213-172501.txt"), "one");
  EXPECT_EQ(ReadAll(folder + "20261213-172501.png"), "png-one");
  EXPECT_EQ(ReadAll(folder + "20261213-172501-2.txt"), "two");
  EXPECT_FALSE(std::ifstream(folder + "20261213-172501-2.png").good());
  EXPECT_EQ(ReadAll(folder + "20261213-172501-3.png"), "png-three");
}

TEST(DiagnosticFilesTest, AFolderThatCannotBeMadeSavesNothing) {
  TempDir dir;
  // A plain file named Diagnostics blocks the folder, so neither the text nor the picture can be
  // saved.
  std::ofstream(dir.File("Diagnostics")) << "a file where the folder should be";
  const SavedDiagnostic saved = SaveDiagnosticFiles(dir.Prefix() + "Diagnostics/", "x", "text", "png");
  EXPECT_FALSE(saved.text);
  EXPECT_FALSE(saved.picture);
}

}  // namespace
