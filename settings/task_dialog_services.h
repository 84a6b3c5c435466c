#pragma once

// What the task properties dialog and the add-task wizard use outside
// themselves; the program passes the real ones, tests their fakes.

#include <functional>
#include <string>
#include <vector>

#include "common/clock.h"

namespace rv {

class KeyboardLayout;
class MessageBox;
class TaskStepsEditor;

struct TaskDialogServices {
  MessageBox* messages = nullptr;
  // Turns stored hotkeys into shortcuts.
  const KeyboardLayout* layout = nullptr;
  // The titles the window watcher offers (TopLevelWindowTitles); none: an
  // empty list.
  std::function<std::vector<std::string>()> window_titles;
  const Clock* clock = &SystemClock::Instance();
  // The step builder; without one the step buttons are disabled.
  TaskStepsEditor* steps_editor = nullptr;
};

}  // namespace rv
