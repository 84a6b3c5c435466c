#pragma once

// What the task properties dialog holds for one task, and how it is written
// back: in a fixed order (name, active state, frequency, late rules, next
// run, steps, details, triggers, hotkey, window title, events), each field
// as the dialog's rules say. The lock, the re-read and the save around it
// are TaskCommands::Edit.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/date_time.h"

namespace rv {

class RVTask;

struct TaskProperties {
  std::string name;
  bool disabled = false;
  // Once: the interval count and unit stay as stored.
  bool once = true;
  int32_t count = 1;
  // Kept as stored when no unit item is selected.
  std::optional<int> unit_position;
  // A selected "when late" item replaces every late bit; the reschedule item
  // adds its bit.
  std::optional<int> run_late_position;
  std::optional<int> reschedule_position;
  // Taken to whole seconds.
  TDateTime launch = 0;
  std::vector<std::string> steps;
  std::vector<std::string> details;
  bool scheduled = false;
  bool windows_events = false;
  bool window_watcher = false;
  bool hotkey = false;
  // The stored form; written only while the hotkey trigger is on, so turning
  // it off keeps the key.
  std::string hotkey_text;
  // Written whether or not the window watcher is on.
  std::string window_title;
  // Written when present: the events trigger is on and its list has items.
  std::optional<int32_t> events;
};

void WriteTaskProperties(const TaskProperties& values, RVTask& task);

}  // namespace rv
