// The bonus panel's helpers: answer fields, folders of paths, starting downloaded programs, and the
// café account query against the service's side of the cipher.
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "services/answer_field.h"
#include "services/cafe_account.h"
#include "services/run_program.h"
#include "tests/recording_processes.h"
#include "tests/scripted_transport.h"
#include "tests/temp_dir.h"
#include "tools/testservice/secure_service.h"

namespace {

struct FieldCase {
  const char* text;
  const char* name;
  const char* value;
};

// The cases show the rules. "xaccount=1" is skipped, so only a whole name matches. The value runs
// to the next '&', and a later '=' stays in it ("a=b"). The first occurrence wins, and the value
// is not decoded ("a%26b"). A missing name, or a name without '=', gives an empty string.
TEST(GetFieldTest, FindsTheValueOfAWholeNameUpToTheNextField) {
  const FieldCase cases[] = {
      {"account=tvo8848&psw=s3cret", "account", "tvo8848"},
      {"account=tvo8848&psw=s3cret", "psw", "s3cret"},
      {"account=tvo8848", "psw", ""},
      {"xaccount=1&account=2", "account", "2"},
      {"account=&psw=x", "account", ""},
      {"psw=a%26b&psw=second", "psw", "a%26b"},
      {"account=a=b", "account", "a=b"},
      {"", "account", ""},
      {"account", "account", ""},
      {"&&account=&", "account", ""},
  };
  for (const FieldCase& c : cases) EXPECT_EQ(GetField(c.text, c.name), c.value) << c.text << " / " << c.name;
}

// The cases show the rule: the folder is kept through its last separator. A backslash is the
// separator when the path has one, so "C:\\Games/Tavrix/setup.exe" gives "C:\\". A '/' counts only
// when no backslash is present. A name with no separator gives "".
TEST(GetFileDirTest, CutsAfterTheLastSeparator) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\Games\\Tavrix\\QQPCInstaller.exe", "C:\\Games\\Tavrix\\"},
      {"C:\\Games/Tavrix/setup.exe", "C:\\"},
      {"/home/racer/setup.exe", "/home/racer/"},
      {"setup.exe", ""},
      {"C:\\Games\\", "C:\\Games\\"},
      // "\x81\x5C" is one GBK character whose second byte has a backslash's value.
      {"D:\\\x81\x5C\\a.exe", "D:\\\x81\x5C\\"},
      {"D:\\\x81\x5C", "D:\\"},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(GetFileDir(path), folder) << path;
}

struct RunCase {
  const char* name;
  bool createSucceeds;
  std::vector<std::string> how;  // the starts asked for, in order
  const char* shellProgram;      // the file the shell ran, when it ran one
  bool copied;                   // a ".exe" copy of the file was made
};

// ".exe" goes straight to the shell. ".dat" tries create first and, only if that fails, shells a
// ".exe" copy. ".download" tries create, then shells the file itself with no copy. "client.DAT"
// goes straight to the shell, so the ".dat" match depends on case.
TEST(RunProgramTest, SpecialFilesStartDirectlyAndDatFilesFallBackToAnExeCopy) {
  const RunCase cases[] = {
      {"setup.exe", true, {"shell"}, "setup.exe", false},
      {"client.dat", true, {"create"}, nullptr, false},
      {"client.dat", false, {"create", "shell"}, "client.exe", true},
      {"client.download", false, {"create", "shell"}, "client.download", false},
      {"client.download", true, {"create"}, nullptr, false},
      {"client.DAT", false, {"shell"}, "client.DAT", false},
  };
  for (const RunCase& c : cases) {
    TempDir dir;
    const std::string path = dir.File(c.name);
    WriteBytes(path, "MZ program bytes");
    RecordingProcesses processes;
    processes.createSucceeds = c.createSucceeds;
    std::uintptr_t handle = 0;
    // RunProgram must return true and store RecordingProcesses::kHandle in every case, including
    // when create fails and the shell takes over.
    EXPECT_TRUE(RunProgram(processes, path, handle, "-q")) << c.name;
    EXPECT_EQ(handle, RecordingProcesses::kHandle) << c.name;
    ASSERT_EQ(processes.starts.size(), c.how.size()) << c.name;
    for (std::size_t i = 0; i < c.how.size(); ++i) {
      const RecordingProcesses::Start& start = processes.starts[i];
      EXPECT_EQ(start.how, c.how[i]) << c.name;
      EXPECT_EQ(start.arguments, "-q") << c.name;
      // Every start, by either route, runs in the file's own folder and gets the same arguments.
      EXPECT_EQ(start.folder, dir.Prefix()) << c.name;
      if (start.how == "create") {
        EXPECT_EQ(start.program, path) << c.name;
      }
      if (start.how == "shell") {
        EXPECT_EQ(start.program, dir.File(c.shellProgram)) << c.name;
        EXPECT_EQ(start.verb, "") << c.name;
        EXPECT_EQ(start.show, 1) << c.name;
      }
    }
    // client.exe exists only when a ".dat" copy was made, and then it holds the source file's
    // bytes.
    EXPECT_EQ(ReadBytes(dir.File("client.exe")).has_value(), c.copied) << c.name;
    if (c.copied) {
      EXPECT_EQ(ReadBytes(dir.File("client.exe")), "MZ program bytes");
    }
  }
}

// The new content is shorter than the old, so reading back exactly "new" shows the old .exe is
// fully replaced, not partly overwritten.
TEST(RunProgramTest, ADatCopyReplacesAnOlderExe) {
  TempDir dir;
  WriteBytes(dir.File("client.dat"), "new");
  WriteBytes(dir.File("client.exe"), "old and longer");
  RecordingProcesses processes;
  processes.createSucceeds = false;
  std::uintptr_t handle = 0;
  RunProgram(processes, dir.File("client.dat"), handle, "");
  EXPECT_EQ(ReadBytes(dir.File("client.exe")), "new");
}

// The account service as the test service plays it: any query under the key gets `answer`.
ScriptedTransport AccountService(const std::string& key, const std::string& answer, int status = 200) {
  // AnswerSecureRequest gives nothing when the body does not decode under the key. The response is
  // then 400 with no lines; otherwise the reply is the single line, sent with the chosen status.
  // The callback returns true every time.
  return ScriptedTransport([=](const FormRequest& request, FormResponse& response) {
    const std::optional<std::string> reply = testservice::AnswerSecureRequest(request.body, key, answer);
    response.status = reply ? status : 400;
    if (reply) response.lines = {*reply};
    return true;
  });
}

struct AccountCase {
  const char* key;
  const char* answer;
  int status;
  std::optional<std::pair<std::string, std::string>> shown;
};

// A query under another key gets 400, and status 500 also yields no account. An empty answer still
// yields an account, with both fields empty.
TEST(QueryCafeAccountTest, ReadsTheAccountAndPasswordOfAnAcceptedQuery) {
  const AccountCase cases[] = {
      {kCafeAccountKey, "account=tvo8848&psw=s3cret", 200, std::make_pair("tvo8848", "s3cret")},
      {kCafeAccountKey, "account=tvo8848", 200, std::make_pair("tvo8848", "")},
      {kCafeAccountKey, "", 200, std::make_pair("", "")},
      {"another key", "account=tvo8848&psw=s3cret", 200, std::nullopt},
      {kCafeAccountKey, "account=tvo8848&psw=s3cret", 500, std::nullopt},
  };
  for (const AccountCase& c : cases) {
    ScriptedTransport service = AccountService(c.key, c.answer, c.status);
    const std::optional<CafeAccount> account =
        QueryCafeAccount(service, "http://www.tavrix.example/Interface/ZirUveInfo.aspx");
    ASSERT_EQ(account.has_value(), c.shown.has_value()) << c.answer << " " << c.status;
    if (account) {
      EXPECT_EQ(account->account, c.shown->first);
      EXPECT_EQ(account->password, c.shown->second);
    }
    // Each query sends exactly one request, with the host and path split out of the URL.
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].server, "www.tavrix.example");
    EXPECT_EQ(service.Requests()[0].path, "/Interface/ZirUveInfo.aspx");
  }
}

// Exactly six spaces go between the account and the password label, even when the password is
// empty.
TEST(QueryCafeAccountTest, TheLineSeparatesAccountAndPasswordBySixSpaces) {
  EXPECT_EQ(CafeAccountLine("账号：", "密码：", {"tvo8848", "s3cret"}), "账号：tvo8848      密码：s3cret");
  EXPECT_EQ(CafeAccountLine("账号：", "密码：", {"tvo8848", ""}), "账号：tvo8848      密码：");
}

}  // namespace
