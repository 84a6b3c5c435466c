/*
 * Forwards each TaskListWindow call to the TfrmSettings form it holds by reference and does not
 * own. The form must outlive it; main declares the form first.
 */
#pragma once

// The main window as the task dialogs see it.

#include "settings/task_list_window.h"

namespace rv {

class TfrmSettings;

class MainWindowTaskList final : public TaskListWindow {
 public:
  explicit MainWindowTaskList(TfrmSettings& form) : form_(form) {}

  RVTaskList& Tasks() override;
  RVPreferences& Preferences() override;
  int RowCount() const override;
  int SelectedRow() const override;
  void SelectRow(int row) override;
  std::string RowCaption(int row) const override;
  std::shared_ptr<RVTask> RowTask(int row) const override;
  void RebuildRows() override;

 private:
  TfrmSettings& form_;
};

}  // namespace rv
