/*
 * Copies the properties dialog's values onto a stored task. Name, active state, launch, steps,
 * details, trigger bits and window title are written on every call. Count and unit are written
 * only for a repeating task, late bits only for a selected item, the hotkey only while its trigger
 * is on, and events only when present, so anything unset keeps what the task held.
 */
#include "settings/task_properties.h"

#include "common/task.h"
#include "settings/task_field_choices.h"

namespace rv {

void WriteTaskProperties(const TaskProperties& values, RVTask& task) {
  task.TaskName = values.name;
  task.Active = !values.disabled;
  if (values.once) {
    task.Frequency = 0;
  } else {
    task.Frequency = 1;
    task.Interval = values.count;
    if (values.unit_position) task.IntervalType = UnitCodeAt(*values.unit_position);
  }
  if (values.run_late_position) {
    // Plain assignment drops every earlier late bit: stored 1|8 with the third item of each group
    // ends as 4|32 = 36.
    task.LateFlags = kRunLateChoices.at(static_cast<size_t>(*values.run_late_position)).bit;
  }
  if (values.reschedule_position) {
    task.LateFlags |= kRescheduleChoices.at(static_cast<size_t>(*values.reschedule_position)).bit;
  }
  task.LaunchDateTime = WithoutMilliseconds(values.launch);
  task.Steps = values.steps;
  task.StepCount = static_cast<int32_t>(task.Steps.size());
  task.Details = values.details;
  task.DetailCount = static_cast<int32_t>(task.Details.size());
  task.TaskTriggers = (values.scheduled ? TriggerBits::Scheduled : 0) |
                      (values.windows_events ? TriggerBits::WindowsEvents : 0) |
                      (values.window_watcher ? TriggerBits::WindowAppears : 0) |
                      (values.hotkey ? TriggerBits::Hotkey : 0);
  if (values.hotkey) task.Hotkey = values.hotkey_text;
  task.WindowName = values.window_title;
  if (values.events) task.Events = *values.events;
}

}  // namespace rv
