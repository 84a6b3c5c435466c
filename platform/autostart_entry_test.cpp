#include "platform/autostart_entry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/test_home.h"

namespace rv {
namespace {

using testing::ReadFile;
using testing::TestHome;
using testing::WriteFile;

TEST(AutostartEntry, LivesInTheUsersAutostartFolderOrUnderRunvaneHome) {
  EXPECT_EQ(AutostartEntry::ForCurrentUser().Path(), TestHome() + "autostart/runvane.desktop");
  const std::string config = testing::MakeTempDir("config");
  testing::ScopedEnv no_home("RUNVANE_HOME", nullptr);
  testing::ScopedEnv xdg("XDG_CONFIG_HOME", config.c_str());
  EXPECT_EQ(AutostartEntry::ForCurrentUser().Path(), config + "autostart/runvane.desktop");
  testing::ScopedEnv no_xdg("XDG_CONFIG_HOME", nullptr);
  testing::ScopedEnv user("HOME", "/home/ann");
  EXPECT_EQ(AutostartEntry::ForCurrentUser().Path(), "/home/ann/.config/autostart/runvane.desktop");
}

TEST(AutostartEntry, EnableWritesTheLauncherEntryAndDisableRemovesIt) {
  const AutostartEntry entry(testing::MakeTempDir() + "config/autostart/runvane.desktop");
  EXPECT_FALSE(entry.IsEnabled());
  EXPECT_TRUE(entry.Disable());  // nothing there is fine

  ASSERT_TRUE(entry.Enable("/opt/run vane/bin/runvane"));
  EXPECT_TRUE(entry.IsEnabled());
  const std::string text = ReadFile(entry.Path());
  EXPECT_NE(text.find("[Desktop Entry]\nType=Application\n"), std::string::npos);
  // A path with a blank stays one word.
  EXPECT_NE(text.find("\nExec=\"/opt/run vane/bin/runvane\"\n"), std::string::npos);

  ASSERT_TRUE(entry.Disable());
  EXPECT_FALSE(std::filesystem::exists(entry.Path()));
  EXPECT_FALSE(entry.IsEnabled());
}

TEST(AutostartEntry, AnEntrySwitchedOffByTheDesktopIsNotEnabled) {
  const AutostartEntry entry(testing::MakeTempDir() + "runvane.desktop");
  for (const char* off : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
    WriteFile(entry.Path(), std::string("[Desktop Entry]\nExec=runvane\r\n") + off + "\r\n");
    EXPECT_FALSE(entry.IsEnabled()) << off;
  }
}

TEST(AutostartEntry, UnwritableFolderIsReportedWithItsPath) {
  const std::string dir = testing::MakeTempDir();
  WriteFile(dir + "file", "");
  const AutostartEntry entry(dir + "file/autostart/runvane.desktop");
  Result<void> written = entry.Enable("/usr/bin/runvane");
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().find(dir + "file/autostart/"), std::string::npos) << written.error();
}

}  // namespace
}  // namespace rv
