/*
 * Tests the wizard's page routing, what ApplyWizardPages writes into a pending task, and the
 * summary built afterwards. Each routing case lists a full path, and every adjacent pair is
 * checked forward and back. The apply and summary tests reuse one pending task across calls to
 * show which fields a later call keeps or replaces.
 */
#include "settings/task_wizard_pages.h"

#include <gtest/gtest.h>

#include "common/task.h"

namespace rv {
namespace {

using P = WizardPage;

TEST(WizardPages, NextAndBackFollowTheScheduleAndEventTriggers) {
  // One path for each combination of the schedule and event triggers; the other two triggers do
  // not take part in routing.
  const struct {
    bool scheduled;
    bool events;
    std::vector<P> pages;
  } cases[] = {
      {false, false, {P::Name, P::Triggers, P::Steps, P::Summary}},
      {true,
       false,
       {P::Name, P::Triggers, P::Schedule, P::FirstLaunch, P::LateTasks, P::Steps, P::Summary}},
      {false, true, {P::Name, P::Triggers, P::Events, P::Steps, P::Summary}},
      {true,
       true,
       {P::Name, P::Triggers, P::Schedule, P::FirstLaunch, P::LateTasks, P::Events, P::Steps,
        P::Summary}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scheduled " << c.scheduled << ", events " << c.events);
    // Previous must undo Next at every step of the path.
    for (size_t i = 0; i + 1 < c.pages.size(); ++i) {
      EXPECT_EQ(NextWizardPage(c.pages[i], c.scheduled, c.events), c.pages[i + 1]);
      EXPECT_EQ(PreviousWizardPage(c.pages[i + 1], c.scheduled, c.events), c.pages[i]);
    }
  }
}

TEST(WizardPages, ApplyingWritesEveryPageIntoThePendingTask) {
  RVTask pending;
  // Preset steps show that applying leaves Steps untouched.
  pending.Steps = {"PAUSE: 1 seconds"};
  WizardChoices choices;
  choices.name = "Weekend backup";
  choices.details = {"first", "second"};
  choices.scheduled = true;
  choices.hotkey = true;
  choices.hotkey_text = "%^q";
  choices.once = false;
  choices.count = 2;
  // Position 5 stores code 5, checked below.
  choices.unit_position = 5;  // "Weekends"
  choices.first_launch = EncodeDateTime({{2026, 12, 19}, {9, 30, 15, 700}});
  choices.run_late_position = 2;
  choices.reschedule_position = 1;
  choices.events = EventBits::TimeChange;  // ignored: the events trigger is off
  ApplyWizardPages(choices, pending);

  EXPECT_TRUE(pending.Active);
  EXPECT_EQ(pending.Frequency, 1);
  EXPECT_EQ(pending.Interval, 2);
  EXPECT_EQ(pending.IntervalType, 5);
  // The 700 milliseconds are dropped.
  EXPECT_EQ(pending.LaunchDateTime, EncodeDateTime({{2026, 12, 19}, {9, 30, 15, 0}}));
  // Third run-late item plus second reschedule item.
  EXPECT_EQ(pending.LateFlags, LateRule::Prompt + LateRule::FromRunMoment);
  EXPECT_EQ(pending.Events, 0);
  EXPECT_EQ(pending.Hotkey, "%^q");
  // The window watcher is off, so the default empty name stays.
  EXPECT_EQ(pending.WindowName, "");
  EXPECT_EQ(pending.Details, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(pending.DetailCount, 2);
  EXPECT_EQ(pending.Steps, (std::vector<std::string>{"PAUSE: 1 seconds"}));

  // Once keeps whatever count and unit the task has.
  choices.once = true;
  choices.count = 7;
  // Turning the events trigger on lets the same leftover choice bits through.
  choices.windows_events = true;
  ApplyWizardPages(choices, pending);
  EXPECT_EQ(pending.Frequency, 0);
  // Still 2 from the first apply, not 7.
  EXPECT_EQ(pending.Interval, 2);
  EXPECT_EQ(pending.Events, EventBits::TimeChange);
}

TEST(WizardPages, SummaryNamesTheTriggersAndTheSchedule) {
  RVTask pending;
  WizardChoices choices;
  choices.name = "Plain";
  // All defaults: no triggers and once, so every summary field but the name shows its default.
  ApplyWizardPages(choices, pending);
  WizardSummary summary = BuildWizardSummary(choices, pending);
  EXPECT_EQ(summary.name, "Plain");
  EXPECT_EQ(summary.triggers, "NONE");
  EXPECT_EQ(summary.frequency, "N/A");
  EXPECT_EQ(summary.first_date, "N/A");
  EXPECT_EQ(summary.first_time, "N/A");
  EXPECT_EQ(summary.events[0], "N/A");

  choices.scheduled = true;
  choices.windows_events = true;
  choices.window_watcher = true;
  choices.hotkey = true;
  choices.once = false;
  choices.count = 1;
  // Days is position 3 and stores code 2.
  choices.unit_position = 3;  // "Days"
  choices.first_launch = EncodeDateTime({{2026, 12, 14}, {17, 5, 9, 0}});
  choices.events = EventBits::TimeChange | EventBits::SpoolerChange;
  ApplyWizardPages(choices, pending);
  summary = BuildWizardSummary(choices, pending);
  EXPECT_EQ(summary.triggers, "Scheduled, Windows Events, Window Appears, Hotkey");
  // Count 1 in days reads "Every day" from the pending task's FrequencyString.
  EXPECT_EQ(summary.frequency, "Every day");
  EXPECT_EQ(summary.first_date, "12/14/2026");
  EXPECT_EQ(summary.first_time, "5:05:09 PM");
  EXPECT_EQ(summary.events,
            (std::array<std::string, 4>{"Time change", "Spooler change", "N/A", "N/A"}));

  // Rebuilt without applying again: pending still holds the schedule, but the summary follows
  // choices.scheduled and shows N/A.
  choices.scheduled = false;
  choices.window_watcher = false;
  // Events are taken from the choices, not from pending.
  choices.events = EventBits::LowMemory;
  summary = BuildWizardSummary(choices, pending);
  EXPECT_EQ(summary.triggers, "Windows Events, Hotkey");
  EXPECT_EQ(summary.frequency, "N/A");
}

// Lines follow the order of kEventChoices, not the order the bits are combined in, and a fifth or
// sixth event joins the fourth line.
TEST(WizardPages, SummaryListsTheCheckedEventsInOrderOneALine) {
  using E = std::array<std::string, 4>;
  const struct {
    bool windows_events;
    int32_t events;
    E lines;
  } cases[] = {
      {true, 0, {"N/A", "N/A", "N/A", "N/A"}},
      {true, EventBits::LowMemory, {"Low memory", "N/A", "N/A", "N/A"}},
      {true,
       EventBits::SpoolerChange | EventBits::TimeChange | EventBits::DeviceChange,
       {"Time change", "Device change", "Spooler change", "N/A"}},
      {true,
       EventBits::LowMemory | EventBits::DeviceChange | EventBits::DisplayChange |
           EventBits::PaletteChange,
       {"Low memory", "Device change", "Display change", "Palette change"}},
      {true,
       EventBits::TimeChange | EventBits::LowMemory | EventBits::DeviceChange |
           EventBits::DisplayChange | EventBits::PaletteChange | EventBits::SpoolerChange,
       {"Time change", "Low memory", "Device change",
        "Display change, Palette change, Spooler change"}},
      // Left over from before the events trigger was unchecked.
      {false, EventBits::LowMemory | EventBits::TimeChange, {"N/A", "N/A", "N/A", "N/A"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "events " << c.events << ", on " << c.windows_events);
    RVTask pending;
    WizardChoices choices;
    choices.windows_events = c.windows_events;
    choices.events = c.events;
    // Apply runs first, as the summary expects.
    ApplyWizardPages(choices, pending);
    EXPECT_EQ(BuildWizardSummary(choices, pending).events, c.lines);
  }
}

}  // namespace
}  // namespace rv
