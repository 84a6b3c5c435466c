#include "settings/main_window_task_list.h"

#include "settings/settings_form.h"

namespace rv {

RVTaskList& MainWindowTaskList::Tasks() {
  return form_.Tasks();
}

RVPreferences& MainWindowTaskList::Preferences() {
  return form_.Preferences();
}

int MainWindowTaskList::RowCount() const {
  return form_.ViewModel().RowCount();
}

int MainWindowTaskList::SelectedRow() const {
  return form_.SelectedRow();
}

void MainWindowTaskList::SelectRow(int row) {
  form_.SelectRow(row);
}

std::string MainWindowTaskList::RowCaption(int row) const {
  return form_.ViewModel().Rows().at(static_cast<size_t>(row)).caption;
}

std::shared_ptr<RVTask> MainWindowTaskList::RowTask(int row) const {
  if (row < 0 || row >= RowCount()) return nullptr;
  // The row's own record may be one a reload has dropped; the list's record
  // of that name is the one the file holds.
  if (!form_.ViewModel().Rows()[static_cast<size_t>(row)].task) return nullptr;
  return form_.Tasks().FindByName(RowCaption(row));
}

void MainWindowTaskList::RebuildRows() {
  form_.FillTaskList(ClearRows::Yes, ForceFill::Yes);
}

}  // namespace rv
