/*
 * Tests the unit, late-rule and count helpers, the readable-to-stored hotkey conversion, and
 * WriteTaskProperties. The fixture starts from a task whose stored fields differ from the dialog
 * values, so each test can tell a written field from one left as it was.
 */
#include "settings/task_properties.h"

#include <gtest/gtest.h>

#include "common/task.h"
#include "settings/readable_hotkey.h"
#include "settings/task_field_choices.h"

namespace rv {
namespace {

TEST(TaskFieldChoices, UnitItemsShowTheStoredCodesInReadingOrder) {
  // The stored code for each list position, top to bottom: Seconds stores 10, and Weeks at
  // position 6 stores 3.
  const int codes[] = {10, 0, 1, 2, 4, 5, 3, 6, 7, 8, 9};
  for (int position = 0; position < 11; ++position) {
    EXPECT_EQ(UnitCodeAt(position), codes[position]);
    EXPECT_EQ(UnitPositionOfCode(codes[position]), position);
  }
  EXPECT_EQ(UnitPositionOfCode(11), std::nullopt);
  EXPECT_STREQ(kUnitChoices[*UnitPositionOfCode(10)].caption, "Seconds");
  EXPECT_STREQ(kUnitChoices[5].caption, "Weekend days");
  EXPECT_STREQ(kUnitChoices[5].wizard_caption, "Weekends");
}

TEST(TaskFieldChoices, LastSetBitOfAGroupSelectsItsItem) {
  // Prompt is bit 4 and Disable bit 32, each the third item of its group, so 4|32 selects item 2
  // in both.
  EXPECT_EQ(LateChoiceOfFlags(kRunLateChoices, 4 | 32), 2);
  EXPECT_EQ(LateChoiceOfFlags(kRescheduleChoices, 4 | 32), 2);
  EXPECT_EQ(LateChoiceOfFlags(kRunLateChoices, 1 | 2 | 8), 1);
  // 16 is no run-late item's bit, so that group selects nothing.
  EXPECT_EQ(LateChoiceOfFlags(kRunLateChoices, 16), std::nullopt);
}

TEST(TaskFieldChoices, CountMustBeDigitsAndAtLeastOne) {
  EXPECT_EQ(ParseIntervalCount("1"), 1);
  EXPECT_EQ(ParseIntervalCount("007"), 7);
  EXPECT_EQ(ParseIntervalCount("999999999"), 999999999);
  // "1234567890" fails the nine-character limit before any overflow; "-1" and " 1" fail the digit
  // check; "0" and "000" parse to 0 and fall below 1.
  for (const char* refused : {"", "0", "000", "-1", "1x", " 1", "1234567890"}) {
    EXPECT_EQ(ParseIntervalCount(refused), std::nullopt) << refused;
  }
}

// In these cases Ctrl stores %, Alt ^ and Shift &, in that order whatever the typed order, then
// the last character in lower case, so F5 keeps only 5.
TEST(ReadableHotkey, StoresTheMarksInOrderAndTheLastCharacter) {
  const struct {
    const char* readable;
    const char* stored;
  } cases[] = {
      {"Ctrl+Alt+Q", "%^q"},
      {"Ctrl+Shift+F5", "%&5"},
      {"Shift+Ctrl+Alt+Z", "%^&z"},
      {"Alt+A", "^a"},
      {"B", "b"},
      {"Ctrl+;", "%;"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StoredHotkeyOfReadable(c.readable), c.stored) << c.readable;
  }
}

struct WriteTaskPropertiesTest : ::testing::Test {
  RVTask task;
  TaskProperties values;

  void SetUp() override {
    task.TaskName = "Old";
    task.Frequency = 1;
    task.Interval = 5;
    task.IntervalType = 2;
    task.LateFlags = 1 | 8;
    task.Hotkey = "%^q";
    task.Events = EventBits::DisplayChange;
    task.TaskTriggers = TriggerBits::Hotkey | TriggerBits::WindowsEvents;
    values.name = "New";
    values.once = false;
    values.count = 3;
    values.unit_position = 6;  // "Weeks"
    values.run_late_position = 2;
    values.reschedule_position = 2;
    // The 999 milliseconds are there to be dropped when the launch is written.
    values.launch = EncodeDateTime({{2026, 12, 14}, {8, 0, 1, 999}});
    values.steps = {"PAUSE: 1 seconds", "BEGINLOOP: "};
    values.details = {"why"};
    values.scheduled = true;
    values.hotkey = true;
    values.hotkey_text = "%&5";
    values.window_title = "Editor";
  }
};

TEST_F(WriteTaskPropertiesTest, WritesEveryField) {
  WriteTaskProperties(values, task);
  EXPECT_EQ(task.TaskName, "New");
  EXPECT_TRUE(task.Active);
  EXPECT_EQ(task.Frequency, 1);
  EXPECT_EQ(task.Interval, 3);
  EXPECT_EQ(task.IntervalType, 3);
  // Prompt's 4 plus Disable's 32; the old 1|8 is gone because a run-late item was chosen.
  EXPECT_EQ(task.LateFlags, 36);
  EXPECT_EQ(task.LaunchDateTime, EncodeDateTime({{2026, 12, 14}, {8, 0, 1, 0}}));
  EXPECT_EQ(task.StepCount, 2);
  EXPECT_EQ(task.DetailCount, 1);
  // The stored WindowsEvents bit goes because values.windows_events is false.
  EXPECT_EQ(task.TaskTriggers, TriggerBits::Scheduled | TriggerBits::Hotkey);
  EXPECT_EQ(task.Hotkey, "%&5");
  // Written though the window watcher is off.
  EXPECT_EQ(task.WindowName, "Editor");
  // No event list was read: the events stay.
  EXPECT_EQ(task.Events, EventBits::DisplayChange);
}

TEST_F(WriteTaskPropertiesTest, OnceAndAnOffHotkeyKeepWhatTheTaskHad) {
  values.once = true;
  values.hotkey = false;
  values.unit_position.reset();
  values.run_late_position.reset();
  // A present but empty event list is written, clearing DisplayChange.
  values.events = 0;
  WriteTaskProperties(values, task);
  EXPECT_EQ(task.Frequency, 0);
  EXPECT_EQ(task.Interval, 5);
  EXPECT_EQ(task.IntervalType, 2);
  EXPECT_EQ(task.Hotkey, "%^q");
  EXPECT_FALSE(task.HasTrigger(TriggerBits::Hotkey));
  // Without a "when late" item the other bits stay and the reschedule bit joins.
  EXPECT_EQ(task.LateFlags, 1 | 8 | 32);
  EXPECT_EQ(task.Events, 0);

  // An unknown stored unit stays when no item shows it.
  task.IntervalType = 42;
  values.once = false;
  WriteTaskProperties(values, task);
  EXPECT_EQ(task.IntervalType, 42);
  EXPECT_EQ(task.Interval, 3);
}

}  // namespace
}  // namespace rv
