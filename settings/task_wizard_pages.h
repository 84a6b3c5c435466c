#pragma once

// The add-task wizard without its widgets: the order of its pages, which
// depends on the schedule and event triggers; what the pages write into the
// pending task; and the summary shown before the task is added.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/date_time.h"

namespace rv {

class RVTask;

// The page numbers are the wizard's state values.
enum class WizardPage : int {
  Name = 1,
  Schedule = 2,
  FirstLaunch = 3,
  LateTasks = 4,
  Steps = 5,
  Summary = 6,
  Triggers = 10,
  Events = 20,
};

// The page after `from` (not the summary, which finishes).
WizardPage NextWizardPage(WizardPage from, bool scheduled, bool windows_events);
// The page before `from` (not the name page, which has none).
WizardPage PreviousWizardPage(WizardPage from, bool scheduled, bool windows_events);

// Everything the pages hold.
struct WizardChoices {
  std::string name;
  std::vector<std::string> details;
  bool scheduled = false;
  bool windows_events = false;
  bool window_watcher = false;
  bool hotkey = false;
  std::string window_title;
  // Stored form ("%^a").
  std::string hotkey_text;
  bool once = true;
  // Checked by the schedule page before it is left.
  int32_t count = 1;
  int unit_position = 0;
  TDateTime first_launch = 0;
  int run_late_position = 0;
  int reschedule_position = 0;
  int32_t events = 0;
};

int32_t WizardTriggerBits(const WizardChoices& choices);

// Writes the pages into the pending task: active, frequency, first launch
// to whole seconds, late rules, events, hotkey, window and details.
void ApplyWizardPages(const WizardChoices& choices, RVTask& pending);

struct WizardSummary {
  std::string name;
  std::string frequency = "N/A";
  std::string first_date = "N/A";
  std::string first_time = "N/A";
  std::string triggers;
  // The checked events in list order, one a line; the last line lists any
  // beyond it, joined by ", ".
  std::array<std::string, 4> events{"N/A", "N/A", "N/A", "N/A"};
};

// After ApplyWizardPages, from the choices and the pending task.
WizardSummary BuildWizardSummary(const WizardChoices& choices, const RVTask& pending);

}  // namespace rv
