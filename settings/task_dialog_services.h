#pragma once

// What the task properties dialog and the add-task wizard use outside
// themselves; the program passes the real ones, tests their fakes.

#include "common/clock.h"

namespace rv {

class Desktop;
class KeyboardLayout;
class MessageBox;
class TaskStepsEditor;

struct TaskDialogServices {
  MessageBox* messages = nullptr;
  // Turns stored hotkeys into shortcuts.
  const KeyboardLayout* layout = nullptr;
  // Where the window watcher's titles come from.
  Desktop* desktop = nullptr;
  const Clock* clock = &SystemClock::Instance();
  // The step builder; without one the step buttons are disabled.
  TaskStepsEditor* steps_editor = nullptr;
};

}  // namespace rv
