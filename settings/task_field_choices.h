#pragma once

// The choices the task dialogs offer for the numbered fields of a task: the
// interval units in the order the user reads them (the stored codes are in
// another order), the two late-rule groups, and the system events.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/task.h"

namespace rv {

// Unit items top to bottom, with the code each stores. The properties dialog
// calls the weekend unit "Weekend days", the wizard "Weekends".
struct UnitChoice {
  const char* caption;
  const char* wizard_caption;
  IntervalUnit code;
};
inline constexpr std::array<UnitChoice, 11> kUnitChoices = {{
    {"Seconds", "Seconds", IntervalUnit::Seconds},
    {"Minutes", "Minutes", IntervalUnit::Minutes},
    {"Hours", "Hours", IntervalUnit::Hours},
    {"Days", "Days", IntervalUnit::Days},
    {"Weekdays", "Weekdays", IntervalUnit::Weekdays},
    {"Weekend days", "Weekends", IntervalUnit::WeekendDays},
    {"Weeks", "Weeks", IntervalUnit::Weeks},
    {"Bi-weeks", "Bi-weeks", IntervalUnit::BiWeeks},
    {"Months", "Months", IntervalUnit::Months},
    {"Quarters", "Quarters", IntervalUnit::Quarters},
    {"Years", "Years", IntervalUnit::Years},
}};
// The wizard starts on "Hours".
inline constexpr int kWizardDefaultUnit = 2;

// The item showing a stored unit code; none for a code outside the table.
std::optional<int> UnitPositionOfCode(int32_t code);
int32_t UnitCodeAt(int position);

struct LateChoice {
  const char* caption;
  int32_t bit;
};
inline constexpr std::array<LateChoice, 3> kRunLateChoices = {{
    {"Immediately run the task", LateRule::RunImmediately},
    {"Don't run the task at all", LateRule::DoNotRun},
    {"Prompt for what to do", LateRule::Prompt},
}};
inline constexpr std::array<LateChoice, 3> kRescheduleChoices = {{
    {"Relative to the originally set time", LateRule::FromLaunchTime},
    {"Relative to the time the task was launched", LateRule::FromRunMoment},
    {"Disable the task", LateRule::Disable},
}};

// The item of a group that the stored bits select: the last set bit of the
// group wins; none when the group has no bit set.
template <size_t N>
std::optional<int> LateChoiceOfFlags(const std::array<LateChoice, N>& group, int32_t flags) {
  std::optional<int> chosen;
  for (size_t i = 0; i < N; ++i) {
    if ((flags & group[i].bit) != 0) chosen = static_cast<int>(i);
  }
  return chosen;
}

// The wizard's event page shows `description` under the list; its summary
// names each checked event by `summary`.
struct EventChoice {
  const char* caption;
  int32_t bit;
  const char* description;
  const char* summary;
};
inline constexpr std::array<EventChoice, 6> kEventChoices = {{
    {"Time Change", EventBits::TimeChange,
     "This event fires when a change occurs to the system clock.", "Time change"},
    {"Low Memory", EventBits::LowMemory,
     "This event fires when the system detects an excessive amount of swap file activity, "
     "indicating that the system is low on resources.",
     "Low memory"},
    {"Device Change", EventBits::DeviceChange,
     "This event fires when the a device on the system changes.", "Device change"},
    {"Display Change", EventBits::DisplayChange,
     "This event fires when the display settings are changed.", "Display change"},
    {"Palette Change", EventBits::PaletteChange,
     "This event fires when changes to the Windows color scheme are made.", "Palette change"},
    {"Spooler Change", EventBits::SpoolerChange,
     "This event fires when a document is sent to a printer queue, or when a print job is "
     "finished or removed from the printer queue.",
     "Spooler change"},
}};

// The count field's text as an interval: digits only, at least 1 and small
// enough for the task file; none otherwise.
std::optional<int32_t> ParseIntervalCount(const std::string& text);

}  // namespace rv
