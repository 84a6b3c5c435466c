#pragma once

// What the step builder needs of the step parameter editor: set it up for a
// new step of a command-tree entry or for an existing line, then run it.

#include <string>

namespace rv {

class StepParameterEditor {
 public:
  virtual ~StepParameterEditor() = default;

  // False when the tree entry has no editor page (category nodes).
  virtual bool PrepareNewStep(const std::string& display_name) = 0;
  // False when the line is not editable (fixed OS lines, FTPLOGOUT,
  // BEGINLOOP, unknown keywords).
  virtual bool PrepareExistingStep(const std::string& line) = 0;
  // Shows the editor modally; the built line on OK, "" when cancelled.
  virtual std::string RunEditor() = 0;
};

}  // namespace rv
