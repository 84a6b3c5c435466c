/*
 * Checks where ProgramFiles finds programs, the automation library and help pages. The first test
 * uses an installed layout of bin, lib and share/runvane/help under a temporary prefix. The second
 * uses a build tree whose runvane-build-tree.txt lists name=path lines. Each test builds the
 * folders and empty files it needs with MakeTempDir and WriteFile, then compares the returned
 * paths as plain strings.
 */
#include "platform/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/test_home.h"

namespace rv {
namespace {

using testing::MakeTempDir;
using testing::WriteFile;

TEST(ProgramFiles, InstalledLayoutUnderAnyPrefix) {
  // MakeTempDir returns the folder with a trailing slash, which is why every path below is built
  // by plain concatenation.
  const std::string prefix = MakeTempDir("prefix");
  std::filesystem::create_directories(prefix + "bin");
  std::filesystem::create_directories(prefix + "lib");
  std::filesystem::create_directories(prefix + "share/runvane/help");
  WriteFile(prefix + "bin/rvide", "");
  WriteFile(prefix + "lib/librvole.so", "");

  ProgramFiles files(prefix + "bin");
  EXPECT_EQ(files.Program("rvide"), prefix + "bin/rvide");
  EXPECT_EQ(files.AutomationLibrary(), prefix + "lib/librvole.so");
  EXPECT_EQ(files.HelpDirectory(), prefix + "share/runvane/help/");
  EXPECT_EQ(files.HelpTopic("Welcome"), prefix + "share/runvane/help/Welcome.html");
  // A missing program is named where it belongs, for the message.
  EXPECT_EQ(files.Program("settings"), prefix + "bin/settings");
}

TEST(ProgramFiles, BuildTreeListFindsProgramsInOtherFolders) {
  testing::ScopedEnv use_the_list("RUNVANE_BUILD_TREE", "");
  const std::string tree = MakeTempDir("build");
  std::filesystem::create_directories(tree + "launcher/app");
  std::filesystem::create_directories(tree + "settings");
  std::filesystem::create_directories(tree + "source/help");
  WriteFile(tree + "settings/settings", "");
  WriteFile(tree + "launcher/app/librvole.so", "");
  // rvide is listed but its file is never written, and help is listed without a trailing slash,
  // which HelpDirectory is expected to add.
  WriteFile(tree + "runvane-build-tree.txt", "settings=" + tree +
                                                 "settings/settings\nrvide=" + tree +
                                                 "rvide/rvide\nhelp=" + tree + "source/help\n");

  ProgramFiles launcher(tree + "launcher/app/");
  EXPECT_EQ(launcher.Program("settings"), tree + "settings/settings");
  EXPECT_EQ(launcher.AutomationLibrary(), tree + "launcher/app/librvole.so");
  EXPECT_EQ(launcher.HelpDirectory(), tree + "source/help/");
  // Listed but not built yet: the place beside the program.
  EXPECT_EQ(launcher.Program("rvide"), tree + "launcher/app/rvide");
  EXPECT_EQ(launcher.Program("unlisted"), tree + "launcher/app/unlisted");

  // Switched off.
  testing::ScopedEnv off("RUNVANE_BUILD_TREE", "off");
  // This ScopedEnv nests inside the first one; as each goes out of scope, the variable returns
  // first to the earlier test value and then to the value it had before the test.
  EXPECT_EQ(launcher.Program("settings"), tree + "launcher/app/settings");
}

}  // namespace
}  // namespace rv
