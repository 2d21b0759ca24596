// The shipped programs carry the project's version, as CMake passes it in, in their version
// resource and their manifest: the updater, the installed-programs list and Windows read it there.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "companions/updater/pe_version.h"
#include "tests/e2e/process_helpers.h"

namespace {

constexpr const char* kProjectVersion = TAVRIX_PROJECT_VERSION;

FileVersion ProjectVersion() {
  unsigned parts[4] = {};
  EXPECT_EQ(std::sscanf(kProjectVersion, "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]), 4);
  return FileVersion{static_cast<std::uint16_t>(parts[0]), static_cast<std::uint16_t>(parts[1]),
                     static_cast<std::uint16_t>(parts[2]), static_cast<std::uint16_t>(parts[3])};
}

// A text of the file's version resource, in the resource's Chinese (Unicode) block; empty when
// there is none.
std::string VersionText(const std::string& path, const std::string& name) {
  DWORD ignored = 0;
  std::string data(GetFileVersionInfoSizeA(path.c_str(), &ignored), '\0');
  if (data.empty() || !GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data())) return {};
  char* text = nullptr;
  UINT length = 0;
  const std::string key = "\\StringFileInfo\\080404b0\\" + name;
  if (!VerQueryValueA(data.data(), key.c_str(), reinterpret_cast<void**>(&text), &length)) return {};
  return std::string(text, strnlen(text, length));
}

// The program's manifest (resource 1 of type RT_MANIFEST); empty when it has none.
std::string Manifest(const std::string& path) {
  HMODULE image = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (image == nullptr) return {};
  std::string text;
  if (HRSRC manifest = FindResourceA(image, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {
    text.assign(static_cast<const char*>(LockResource(LoadResource(image, manifest))), SizeofResource(image, manifest));
  }
  FreeLibrary(image);
  return text;
}

TEST(ShippedVersion, VersionResourcesNameTheProjectsVersion) {
  for (const char* file : {"Tavrix.exe", "tavroUpdateTool.exe", "Login.dll"}) {
    SCOPED_TRACE(file);
    const std::string path = BuildBinDirectory() + file;
    const std::optional<FileVersion> version = ReadFileVersion(ReadSharedFile(path));
    ASSERT_TRUE(version.has_value());
    EXPECT_EQ(*version, ProjectVersion());
    EXPECT_EQ(VersionText(path, "FileVersion"), kProjectVersion);
    EXPECT_EQ(VersionText(path, "ProductVersion"), kProjectVersion);
    EXPECT_EQ(VersionText(path, "OriginalFilename"), file);
  }
}

TEST(ShippedVersion, ManifestsNameTheProjectsVersionAndCommonControls) {
  const std::string identity =
      std::string("<assemblyIdentity type=\"win32\" name=\"Tavrix.Tavrix\" version=\"") + kProjectVersion + "\"";
  for (const char* file : {"Tavrix.exe", "tavroUpdateTool.exe"}) {
    SCOPED_TRACE(file);
    const std::string text = Manifest(BuildBinDirectory() + file);
    EXPECT_NE(text.find(identity), std::string::npos) << text;
    EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(text.find("version=\"6.0.0.0\""), std::string::npos);
  }
}

}  // namespace
