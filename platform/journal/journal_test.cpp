// The keys that stopped a recording are left out of it.

#include "platform/journal/journal.h"

#include <gtest/gtest.h>

namespace rv {
namespace {

using T = JournalEventType;

TEST(DropStopKeys, DropsOnlyTheUnreleasedPressesAtTheEndKeepingMotionAndItsTiming) {
  struct Case {
    const char* what;
    std::vector<JournalEvent> events;
    std::vector<JournalEvent> kept;
  };
  const std::vector<JournalEvent> typed = {{100, T::KeyDown, 38, 0, 0}, {50, T::KeyUp, 38, 0, 0}};
  std::vector<JournalEvent> stopped = typed;
  stopped.insert(stopped.end(), {{400, T::KeyDown, 37, 0, 0},
                                 {30, T::Motion, 0, 5, 6},
                                 {20, T::KeyDown, 64, 0, 0},
                                 {10, T::KeyDown, 96, 0, 0}});
  std::vector<JournalEvent> stopped_kept = typed;
  stopped_kept.push_back({430, T::Motion, 0, 5, 6});
  std::vector<JournalEvent> clicked = {
      {10, T::KeyDown, 50, 0, 0}, {10, T::ButtonDown, 1, 3, 4}, {10, T::ButtonUp, 1, 3, 4}};
  const Case cases[] = {
      {"nothing recorded", {}, {}},
      {"everything released", typed, typed},
      {"Ctrl+Alt+F12 held at the end", stopped, stopped_kept},
      // A key held through clicks is part of them (Shift+click).
      {"a key held before a click", clicked, clicked},
  };
  for (const Case& c : cases) {
    Journal journal{c.events};
    DropStopKeys(journal);
    EXPECT_EQ(journal.events, c.kept) << c.what;
  }
}

}  // namespace
}  // namespace rv
