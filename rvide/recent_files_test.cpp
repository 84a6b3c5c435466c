/*
 * Adds ten paths and then a repeat to a fresh store, checking the order, the cap of eight, that a
 * repeat moves to the front, and that a second RecentFiles on the same store reads the same list.
 */
#include "rvide/recent_files.h"

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/testing/test_home.h"

namespace rv::ide {
namespace {

TEST(RecentFiles, NewestFirstOnceEachAndAtMostEight) {
  std::unique_ptr<Registry> store = *Registry::Open(testing::MakeTempDir() + "registry.db");
  RecentFiles recent(*store);
  EXPECT_TRUE(recent.List().empty());
  for (int i = 1; i <= 10; ++i)
    recent.Add("/s/" + std::to_string(i) + ".bas");
  // After ten adds the list is 10 down to 3; re-adding 5 moves it to the front instead of
  // duplicating it.
  recent.Add("/s/5.bas");
  EXPECT_EQ(recent.List(),
            (std::vector<std::string>{"/s/5.bas", "/s/10.bas", "/s/9.bas", "/s/8.bas", "/s/7.bas",
                                      "/s/6.bas", "/s/4.bas", "/s/3.bas"}));
  recent.Remove("/s/9.bas");
  // Remove writes seven values and deletes File8, so List stops after seven.
  EXPECT_EQ(recent.List().size(), 7u);
  // Another editor sees the same list through the store.
  EXPECT_EQ(RecentFiles(*store).List().front(), "/s/5.bas");
}

}  // namespace
}  // namespace rv::ide
