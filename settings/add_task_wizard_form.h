#pragma once

// TfrmAddTaskWizard, the add-task wizard: a pending task built page by page
// (name and details, triggers, schedule, first launch, late tasks, system
// events, steps) and a summary; Finish appends it to the task file under the
// task-file lock. Created once; every close returns it to its first page.

#include <QDialog>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "settings/pending_mail_files.h"
#include "settings/task_dialog_services.h"
#include "settings/task_wizard_pages.h"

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
class QStackedWidget;
class QTimeEdit;

namespace rv {

class HotkeyEdit;
class RVTask;
class TaskListWindow;

class TfrmAddTaskWizard final : public QDialog {
  Q_OBJECT

 public:
  TfrmAddTaskWizard(TaskListWindow& window, TaskDialogServices services, QWidget* parent = nullptr);
  ~TfrmAddTaskWizard() override;

  // Shows the wizard, modally (returns when it closes) or not.
  void Execute(bool modal);

  void comNextClick();
  void comBackClick();
  void comCreateMacroClick();
  void FillWindowTitles();
  // The first page, empty fields and a fresh pending task.
  void Reset();

  WizardPage CurrentPage() const { return page_; }
  const RVTask& Pending() const { return *pending_; }
  // What the pages hold now.
  WizardChoices Choices() const;

  // How the wizard is shown modally; tests show it without a nested loop.
  std::function<void()> show_modal;

  QLineEdit* edtTaskName = nullptr;
  QPlainTextEdit* memDetails = nullptr;
  QCheckBox* chkScheduled = nullptr;
  QCheckBox* chkWinEvents = nullptr;
  QCheckBox* chkWindowAppears = nullptr;
  QComboBox* cboWindows = nullptr;
  QCheckBox* chkHotkey1 = nullptr;
  HotkeyEdit* htkHotkey = nullptr;
  QRadioButton* radOnce = nullptr;
  QRadioButton* radEvery = nullptr;
  QLineEdit* edtScalar = nullptr;
  QGroupBox* rdgDivision = nullptr;
  QDateEdit* dtpFirstDate = nullptr;
  QTimeEdit* dtpFirstTime = nullptr;
  QGroupBox* rdgWhenToRun = nullptr;
  QGroupBox* rdgRescheduling = nullptr;
  QListWidget* lstEvents = nullptr;
  QLabel* lblDescription = nullptr;
  QPushButton* comCreateMacro = nullptr;
  QLabel* lblSummaryName = nullptr;
  QLabel* lblSummaryFrequency = nullptr;
  QLabel* lblSummaryFirstDate = nullptr;
  QLabel* lblSummaryFirstTime = nullptr;
  QLabel* lblSummaryTriggers = nullptr;
  std::array<QLabel*, 4> lblSummaryEvents{};
  QPushButton* comBack = nullptr;
  QPushButton* comNext = nullptr;
  QPushButton* comCancel = nullptr;
  QButtonGroup* division_ = nullptr;
  QButtonGroup* when_to_run_ = nullptr;
  QButtonGroup* rescheduling_ = nullptr;

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* AddPage(WizardPage page, const QString& title);
  void BuildPages();
  void GoTo(WizardPage page);
  // Leaving the triggers page: the trigger bits, and a title for the window
  // watcher. False: stay.
  bool TriggerCheck();
  // Leaving the schedule page with "Every": a count of at least 1.
  bool CountCheck();
  void BuildSummary();
  void Finish();
  void Warn(const std::string& text, const std::string& caption);

  TaskListWindow& window_;
  TaskDialogServices services_;
  std::unique_ptr<RVTask> pending_;
  // Bodies of the steps the builder removed from the pending task.
  PendingMailFiles removed_mail_files_;
  WizardPage page_ = WizardPage::Name;
  QStackedWidget* pages_ = nullptr;
  std::map<WizardPage, QWidget*> page_widgets_;
};

}  // namespace rv
