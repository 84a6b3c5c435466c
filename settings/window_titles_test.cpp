/*
 * Checks TopLevelWindowTitles on a FakeDesktop: case-blind order, one title per case-folded key,
 * hidden windows kept, untitled ones dropped, and byte trimming that backs off a split character.
 */
#include "settings/window_titles.h"

#include <gtest/gtest.h>

#include "platform/desktop/fake_desktop.h"

namespace rv {
namespace {

TEST(WindowTitles, SortedWithoutCaseOnceEachHiddenIncludedUntitledLeftOut) {
  FakeDesktop desktop;
  desktop.AddWindow("beta");
  desktop.AddWindow("Alpha", /*visible=*/false);
  desktop.AddWindow("");
  desktop.AddWindow("BETA");
  desktop.AddWindow("gamma");
  desktop.AddWindow("alpha");
  // "beta" was added before "BETA" and "Alpha" before "alpha", so those spellings stay.
  EXPECT_EQ(TopLevelWindowTitles(desktop), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
}

TEST(WindowTitles, LongTitlesAreCutAt255BytesOnACharacterBoundary) {
  FakeDesktop desktop;
  desktop.AddWindow(std::string(300, 'x'));
  // The two-byte character straddles byte 255, so it and the 'z' are both dropped.
  desktop.AddWindow(std::string(254, 'y') + "\xc3\xa9z");
  const std::vector<std::string> titles = TopLevelWindowTitles(desktop);
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0], std::string(255, 'x'));
  EXPECT_EQ(titles[1], std::string(254, 'y'));
}

}  // namespace
}  // namespace rv
