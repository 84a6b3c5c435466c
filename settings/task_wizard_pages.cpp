/*
 * Drives the add-task wizard without widgets. NextWizardPage and PreviousWizardPage route between
 * pages using only the schedule and event triggers. ApplyWizardPages writes the choices into the
 * pending task, and BuildWizardSummary reads both the choices and that written task for the
 * closing page, so it must run after ApplyWizardPages.
 */
#include "settings/task_wizard_pages.h"

#include "common/task.h"
#include "settings/task_field_choices.h"

namespace rv {

WizardPage NextWizardPage(WizardPage from, bool scheduled, bool windows_events) {
  switch (from) {
    case WizardPage::Name:
      return WizardPage::Triggers;
    case WizardPage::Triggers:
      // The three schedule pages come first when scheduled; otherwise events, then steps, follow
      // directly.
      if (scheduled) return WizardPage::Schedule;
      return windows_events ? WizardPage::Events : WizardPage::Steps;
    case WizardPage::Schedule:
      return WizardPage::FirstLaunch;
    case WizardPage::FirstLaunch:
      return WizardPage::LateTasks;
    case WizardPage::LateTasks:
      return windows_events ? WizardPage::Events : WizardPage::Steps;
    case WizardPage::Events:
      return WizardPage::Steps;
    case WizardPage::Steps:
    case WizardPage::Summary:
      // The summary maps to itself.
      return WizardPage::Summary;
  }
  // Reached only for a value outside the enumerators; the page stays put.
  return from;
}

WizardPage PreviousWizardPage(WizardPage from, bool scheduled, bool windows_events) {
  switch (from) {
    case WizardPage::Name:
    case WizardPage::Triggers:
      return WizardPage::Name;
    case WizardPage::Schedule:
      return WizardPage::Triggers;
    case WizardPage::FirstLaunch:
      return WizardPage::Schedule;
    case WizardPage::LateTasks:
      return WizardPage::FirstLaunch;
    case WizardPage::Events:
      return scheduled ? WizardPage::LateTasks : WizardPage::Triggers;
    case WizardPage::Steps:
      if (windows_events) return WizardPage::Events;
      // Back from steps goes to the last optional page on the route: events first, then the late
      // page, then triggers.
      return scheduled ? WizardPage::LateTasks : WizardPage::Triggers;
    case WizardPage::Summary:
      return WizardPage::Steps;
  }
  return from;
}

int32_t WizardTriggerBits(const WizardChoices& choices) {
  return (choices.scheduled ? TriggerBits::Scheduled : 0) |
         (choices.windows_events ? TriggerBits::WindowsEvents : 0) |
         (choices.window_watcher ? TriggerBits::WindowAppears : 0) |
         (choices.hotkey ? TriggerBits::Hotkey : 0);
}

void ApplyWizardPages(const WizardChoices& choices, RVTask& pending) {
  pending.Active = true;
  // Once keeps the task's Interval and IntervalType, so count 7 with once leaves an earlier 2 in
  // place.
  if (choices.once) {
    pending.Frequency = 0;
  } else {
    pending.Frequency = 1;
    pending.Interval = choices.count;
    pending.IntervalType = UnitCodeAt(choices.unit_position);
  }
  pending.LaunchDateTime = WithoutMilliseconds(choices.first_launch);
  // The two groups' bits are summed, so Prompt 4 and Disable 32 give 36; .at throws for a position
  // outside 0 to 2.
  pending.LateFlags = kRunLateChoices.at(static_cast<size_t>(choices.run_late_position)).bit +
                      kRescheduleChoices.at(static_cast<size_t>(choices.reschedule_position)).bit;
  // Cleared first so that an unchecked events trigger stores no events, even when the choices
  // still carry bits.
  pending.Events = 0;
  // Hotkey and window title are written only while their trigger is on, otherwise the task keeps
  // its own; Steps are not touched.
  if (choices.hotkey) pending.Hotkey = choices.hotkey_text;
  if (choices.windows_events) pending.Events = choices.events;
  if (choices.window_watcher) pending.WindowName = choices.window_title;
  pending.Details = choices.details;
  pending.DetailCount = static_cast<int32_t>(pending.Details.size());
}

WizardSummary BuildWizardSummary(const WizardChoices& choices, const RVTask& pending) {
  WizardSummary summary;
  summary.name = choices.name;
  if (choices.scheduled) {
    // Read from pending, so frequency, date and time show what ApplyWizardPages wrote.
    summary.frequency = pending.FrequencyString();
    summary.first_date = FormatShortDate(pending.LaunchDateTime);
    summary.first_time = FormatLongTime(pending.LaunchDateTime);
  }
  if (choices.windows_events) {
    std::vector<std::string> checked;
    for (const EventChoice& event : kEventChoices) {
      if ((choices.events & event.bit) != 0) checked.emplace_back(event.summary);
    }
    // The last line takes whatever does not fit one a line.
    const size_t lines = summary.events.size();
    for (size_t i = 0; i < checked.size(); ++i) {
      if (i < lines) {
        summary.events[i] = checked[i];
      } else {
        summary.events[lines - 1] += ", " + checked[i];
      }
    }
  }
  // Fixed order for the trigger names, joined with ", ".
  const std::pair<bool, const char*> names[] = {{choices.scheduled, "Scheduled"},
                                                {choices.windows_events, "Windows Events"},
                                                {choices.window_watcher, "Window Appears"},
                                                {choices.hotkey, "Hotkey"}};
  for (const auto& [checked, name] : names) {
    if (!checked) continue;
    if (!summary.triggers.empty()) summary.triggers += ", ";
    summary.triggers += name;
  }
  // No trigger checked gives NONE.
  if (summary.triggers.empty()) summary.triggers = "NONE";
  return summary;
}

}  // namespace rv
