// The build's version header, generated from the project's version as CMake passes it in.
#include <gtest/gtest.h>

#include <string>

#include "tavrix_version.h"

namespace {

TEST(Version, GeneratedFromTheProjectsVersion) {
  const std::string project = TAVRIX_PROJECT_VERSION;
  const std::string build = project.substr(project.rfind('.') + 1);
  const std::string majorMinor = project.substr(0, project.find('.', project.find('.') + 1));
  EXPECT_EQ(kVersionText, project);
  EXPECT_EQ(kBuildNumberText, build);
  EXPECT_EQ(kToolBuild, std::stoi(build));
  EXPECT_EQ(kAboutVersionText, "版本:" + majorMinor);
}

}  // namespace
