#pragma once

// What the task dialogs need of the main window: the task list and the
// preferences it edits them with, its rows and their selection, and the
// rebuild of its rows after a change.

#include <memory>
#include <string>

namespace rv {

class RVPreferences;
class RVTask;
class RVTaskList;

class TaskListWindow {
 public:
  virtual ~TaskListWindow() = default;

  virtual RVTaskList& Tasks() = 0;
  virtual RVPreferences& Preferences() = 0;

  virtual int RowCount() const = 0;
  // -1 when no row is selected.
  virtual int SelectedRow() const = 0;
  virtual void SelectRow(int row) = 0;
  virtual std::string RowCaption(int row) const = 0;
  // The record of the list the row shows; null for a row left over from a
  // refresh that did not clear.
  virtual std::shared_ptr<RVTask> RowTask(int row) const = 0;
  // Rebuilds the rows from the list from scratch.
  virtual void RebuildRows() = 0;
};

}  // namespace rv
