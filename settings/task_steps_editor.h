#pragma once

// What the task properties dialog and the add-task wizard need of the step
// builder. Storing updates the task's Steps and DisabledSteps and hands the
// same lines to on_store (the properties dialog's step view), so the three
// never disagree.

#include <functional>
#include <string>
#include <vector>

namespace rv {

class RVTask;

class TaskStepsEditor {
 public:
  using StepsStored = std::function<void(const std::vector<std::string>& lines)>;
  virtual ~TaskStepsEditor() = default;

  // Shows the builder modally for task; true when it closes.
  virtual bool EditTaskSteps(RVTask& task, StepsStored on_store = {}) = 0;
  // The body files of the Send Message steps that the last EditTaskSteps
  // removed and stored; forgets them. Storing changes only the task in
  // memory, so the caller deletes them once it has saved the task file
  // (see PendingMailFiles).
  virtual std::vector<std::string> TakeRemovedMailFiles() = 0;
};

}  // namespace rv
