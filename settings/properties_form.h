#pragma once

// TfrmProperties, the task properties dialog: one task of the main window's
// list on five pages (Settings, Triggers, Frequency, Late Tasks, Details),
// Previous and Next through the list's rows, and OK writing the values back
// under the task-file lock. Created once and refilled for every task.
//
// The dialog edits a copy of the task, so Cancel, Previous and Next leave
// the list's record as the file has it; the step builder works on that copy.

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings/pending_mail_files.h"
#include "settings/task_dialog_services.h"
#include "settings/task_properties.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimeEdit;

namespace rv {

class HotkeyEdit;
class RVTask;
class TaskListWindow;

class TfrmProperties final : public QDialog {
  Q_OBJECT

 public:
  TfrmProperties(TaskListWindow& window, TaskDialogServices services, QWidget* parent = nullptr);
  ~TfrmProperties() override;

  // Fills the dialog from `task` (a record of the window's list) and shows
  // it modally unless it is showing already.
  void ShowTaskProperties(const std::shared_ptr<RVTask>& task);
  // Writes the dialog back; false when it must stay open (input refused,
  // the lock busy, the file not saved).
  bool ApplyTaskProperties();

  void comOKClick();
  void comPreviousClick();
  void comNextClick();
  void comEditTaskClick();
  void edtTaskNameExit();
  void edtScalarExit();
  void TriggersPageShow();
  // Fills the window combo from the desktop, keeping the typed text.
  void FillWindowTitles();

  // How the dialog is shown modally; tests show it without a nested loop.
  std::function<void()> show_modal;

  // The dialog's working copy of the task.
  const RVTask* Task() const { return task_.get(); }
  // The page indexes.
  enum Page { SettingsPage, TriggersPage, FrequencyPage, LateTasksPage, DetailsPage };

  QTabWidget* pgcProperties = nullptr;
  QLabel* lblTaskName = nullptr;
  QLineEdit* edtTaskName = nullptr;
  QCheckBox* chkStatus = nullptr;
  QPlainTextEdit* edtMacroView = nullptr;
  QPushButton* comEditTask = nullptr;
  QCheckBox* chkScheduled = nullptr;
  QCheckBox* chkHotkey1 = nullptr;
  HotkeyEdit* htkHotkeyS = nullptr;
  QCheckBox* chkWindowAppears = nullptr;
  QComboBox* cboWindows = nullptr;
  QCheckBox* chkWinEvents = nullptr;
  QListWidget* lstEvents = nullptr;
  QRadioButton* radOnce = nullptr;
  QRadioButton* radEvery = nullptr;
  QLineEdit* edtScalar = nullptr;
  QGroupBox* rdgDivision = nullptr;
  QDateEdit* dtpLaunchDate = nullptr;
  QTimeEdit* dtpLaunchTime = nullptr;
  QGroupBox* rdgWhenToRun = nullptr;
  QGroupBox* rdgRescheduling = nullptr;
  QPlainTextEdit* edtDetails = nullptr;
  QPushButton* comClear = nullptr;
  QPushButton* comPrevious = nullptr;
  QPushButton* comNext = nullptr;
  QPushButton* comOK = nullptr;
  QPushButton* comCancel = nullptr;
  QButtonGroup* division_ = nullptr;
  QButtonGroup* when_to_run_ = nullptr;
  QButtonGroup* rescheduling_ = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildSettingsPage();
  void BuildTriggersPage();
  void BuildFrequencyPage();
  void BuildLateTasksPage();
  void BuildDetailsPage();
  void SetSchedulePagesVisible(bool visible);
  void SetStepView(const std::vector<std::string>& lines);
  void ShowRowTask(int row);
  bool RefuseInput();
  TaskProperties CollectValues() const;
  void Warn(const std::string& text, const std::string& caption);

  TaskListWindow& window_;
  TaskDialogServices services_;
  std::unique_ptr<RVTask> task_;
  // The name the task had when the dialog was filled: how it is found again.
  std::string original_name_;
  std::vector<std::string> step_lines_;
  // Bodies of the steps the builder removed from the working copy.
  PendingMailFiles removed_mail_files_;
  bool events_loaded_ = false;
};

}  // namespace rv
