/*
 * Shows and edits one task's properties in a five-tab dialog whose widgets are built once, in the
 * constructor. ShowTaskProperties copies a task from the list window into task_, fills the widgets
 * from the copy, and opens the dialog modally if it is not already up. Previous and Next refill
 * the open dialog from the neighbouring rows. OK checks the input, gathers the widgets into a
 * TaskProperties, and commits it through TaskCommands::Edit under the name the task had when
 * shown. It then deletes the mail body files the step editor removed and reselects the task's row.
 * Focus-out checks run deferred through a timer, and Enter in the Details box presses OK.
 */
#include "settings/properties_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "common/task.h"
#include "common/task_list.h"
#include "platform/message_box.h"
#include "settings/hotkey_edit.h"
#include "settings/icons.h"
#include "settings/qt_date_time.h"
#include "settings/radio_group.h"
#include "settings/task_commands.h"
#include "settings/task_field_choices.h"
#include "settings/task_list_window.h"
#include "settings/task_steps_editor.h"
#include "settings/text_lines.h"

namespace rv {
namespace {

// The window title is this prefix followed by the task name. The name check updates it when the
// name changes.
constexpr const char* kCaptionPrefix = "Task Properties - ";

}  // namespace

TfrmProperties::TfrmProperties(TaskListWindow& window, TaskDialogServices services, QWidget* parent)
    : QDialog(parent), window_(window), services_(services) {
  setObjectName("TfrmProperties");
  setWindowTitle("Task Properties");
  setWindowIcon(icons::ToolIcon(icons::Tool::Properties));
  // ShowTaskProperties opens the dialog through this callable, which runs exec by default.
  show_modal = [this] { exec(); };

  pgcProperties = new QTabWidget(this);
  BuildSettingsPage();
  BuildTriggersPage();
  BuildFrequencyPage();
  BuildLateTasksPage();
  BuildDetailsPage();

  comPrevious = new QPushButton("<- &Previous", this);
  comNext = new QPushButton("&Next ->", this);
  comOK = new QPushButton("&OK", this);
  comOK->setDefault(true);
  comCancel = new QPushButton("&Cancel", this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(comPrevious);
  buttons->addWidget(comNext);
  buttons->addStretch(1);
  buttons->addWidget(comOK);
  buttons->addWidget(comCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pgcProperties, 1);
  layout->addLayout(buttons);

  connect(comPrevious, &QPushButton::clicked, this, [this] { comPreviousClick(); });
  connect(comNext, &QPushButton::clicked, this, [this] { comNextClick(); });
  connect(comOK, &QPushButton::clicked, this, [this] { comOKClick(); });
  connect(comCancel, &QPushButton::clicked, this, [this] { reject(); });
  // Moving to a tab focuses its main field. The Triggers tab reloads its event checks, which
  // TriggersPageShow does only once per task.
  connect(pgcProperties, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == SettingsPage) edtTaskName->setFocus();
    if (page == TriggersPage) TriggersPageShow();
    if (page == DetailsPage) edtDetails->setFocus();
  });
}

TfrmProperties::~TfrmProperties() = default;

void TfrmProperties::BuildSettingsPage() {
  auto* page = new QWidget;
  lblTaskName = new QLabel(page);
  QFont title = lblTaskName->font();
  // The heading is the task name, 4 points larger than the label's font and bold.
  title.setPointSize(title.pointSize() + 4);
  title.setBold(true);
  lblTaskName->setFont(title);
  auto* name_label = new QLabel("Task &name:", page);
  edtTaskName = new QLineEdit(page);
  name_label->setBuddy(edtTaskName);
  // eventFilter uses this to run the name check when the field loses focus.
  edtTaskName->installEventFilter(this);
  chkStatus = new QCheckBox("&Disable task", page);
  auto* steps_label = new QLabel("Task Steps", page);
  edtMacroView = new QPlainTextEdit(page);
  edtMacroView->setReadOnly(true);
  edtMacroView->setLineWrapMode(QPlainTextEdit::NoWrap);
  comEditTask = new QPushButton("&Edit", page);
  // Edit is enabled only when a steps editor was given. comEditTaskClick checks for it again.
  comEditTask->setEnabled(services_.steps_editor != nullptr);
  connect(comEditTask, &QPushButton::clicked, this, [this] { comEditTaskClick(); });

  auto* grid = new QGridLayout(page);
  grid->addWidget(lblTaskName, 0, 0, 1, 3);
  grid->addWidget(name_label, 1, 0);
  grid->addWidget(edtTaskName, 1, 1, 1, 2);
  grid->addWidget(chkStatus, 2, 1, 1, 2);
  grid->addWidget(steps_label, 3, 0, 1, 3);
  grid->addWidget(edtMacroView, 4, 0, 1, 3);
  grid->addWidget(comEditTask, 5, 2, Qt::AlignRight);
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(1, 1);
  pgcProperties->addTab(page, "Settings");
}

void TfrmProperties::BuildTriggersPage() {
  auto* page = new QWidget;
  chkScheduled = new QCheckBox("&Scheduled", page);
  chkHotkey1 = new QCheckBox("&Hotkey:", page);
  htkHotkeyS = new HotkeyEdit(page);
  htkHotkeyS->setEnabled(false);
  chkWindowAppears = new QCheckBox("\"Window W&atcher\"", page);
  cboWindows = new QComboBox(page);
  cboWindows->setEditable(true);
  // Typed titles are not added to the list. The items come only from FillWindowTitles.
  cboWindows->setInsertPolicy(QComboBox::NoInsert);
  cboWindows->setEnabled(false);
  // Focus can land on the combo or on its line edit, so both are filtered. Either one refills the
  // titles on FocusIn.
  cboWindows->installEventFilter(this);
  cboWindows->lineEdit()->installEventFilter(this);
  chkWinEvents = new QCheckBox("&Windows Events:", page);
  lstEvents = new QListWidget(page);
  // Row i stands for kEventChoices[i]. TriggersPageShow and CollectValues use that index to read
  // each choice's bit.
  for (const EventChoice& event : kEventChoices) {
    auto* item = new QListWidgetItem(event.caption, lstEvents);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }

  connect(chkScheduled, &QCheckBox::clicked, this,
          [this](bool checked) { SetSchedulePagesVisible(checked); });
  connect(chkHotkey1, &QCheckBox::clicked, this, [this](bool checked) {
    htkHotkeyS->setEnabled(checked);
    // Focus moves only when the dialog is up and showing the Triggers tab.
    if (checked && isVisible() && pgcProperties->currentIndex() == TriggersPage) {
      htkHotkeyS->setFocus();
    }
  });
  // clicked fires only on user action, not on setChecked. ShowTaskProperties therefore sets these
  // enabled states itself after setting the checks.
  connect(chkWindowAppears, &QCheckBox::clicked, cboWindows, &QWidget::setEnabled);
  connect(chkWinEvents, &QCheckBox::clicked, lstEvents, &QWidget::setEnabled);

  auto* grid = new QGridLayout(page);
  grid->addWidget(chkScheduled, 0, 0, 1, 2);
  grid->addWidget(chkHotkey1, 1, 0);
  grid->addWidget(htkHotkeyS, 1, 1);
  grid->addWidget(chkWindowAppears, 2, 0);
  grid->addWidget(cboWindows, 2, 1);
  grid->addWidget(chkWinEvents, 3, 0, Qt::AlignTop);
  grid->addWidget(lstEvents, 3, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(3, 1);
  pgcProperties->addTab(page, "Triggers");
}

void TfrmProperties::BuildFrequencyPage() {
  auto* page = new QWidget;
  radOnce = new QRadioButton("&Once, do not reschedule the task after completion", page);
  radEvery = new QRadioButton("&Every:  ", page);
  edtScalar = new QLineEdit("1", page);
  edtScalar->setMaxLength(9);
  // Only digits, at most 9, so any typed value stays below 2^31. An empty field still passes and
  // is left for OK to refuse.
  edtScalar->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edtScalar));
  edtScalar->setFixedWidth(60);
  edtScalar->installEventFilter(this);
  std::vector<QString> units;
  for (const UnitChoice& unit : kUnitChoices)
    units.push_back(unit.caption);
  // The units go four to a row, and division_ receives the button group that SelectItem and
  // SelectedItem use.
  rdgDivision = RadioGroup("", units, 4, division_, this);
  dtpLaunchDate = new QDateEdit(page);
  dtpLaunchDate->setDisplayFormat("dddd, MMMM d, yyyy");
  dtpLaunchDate->setCalendarPopup(true);
  dtpLaunchTime = new QTimeEdit(page);
  dtpLaunchTime->setDisplayFormat("h:mm:ss AP");

  connect(radEvery, &QRadioButton::toggled, this, [this](bool every) {
    edtScalar->setEnabled(every);
    rdgDivision->setEnabled(every);
  });
  // radEvery starts unchecked, so checking radOnce does not emit its toggled signal. The two
  // controls are therefore disabled here directly.
  radOnce->setChecked(true);
  edtScalar->setEnabled(false);
  rdgDivision->setEnabled(false);

  auto* every = new QHBoxLayout;
  every->addWidget(radEvery);
  every->addWidget(edtScalar);
  every->addStretch(1);
  auto* when = new QFormLayout;
  when->addRow("Next launch &date:", dtpLaunchDate);
  when->addRow("Next launch &time:", dtpLaunchTime);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(radOnce);
  layout->addLayout(every);
  layout->addWidget(rdgDivision);
  layout->addLayout(when);
  layout->addStretch(1);
  pgcProperties->addTab(page, "Frequency");
}

void TfrmProperties::BuildLateTasksPage() {
  auto* page = new QWidget;
  std::vector<QString> run_late;
  for (const LateChoice& choice : kRunLateChoices)
    run_late.push_back(choice.caption);
  std::vector<QString> reschedule;
  for (const LateChoice& choice : kRescheduleChoices)
    reschedule.push_back(choice.caption);
  // Each late-task group has one column, with its first choice selected by default.
  rdgWhenToRun = RadioGroup("When the task is &late:  ", run_late, 1, when_to_run_, this);
  rdgRescheduling = RadioGroup("&Reschedule the task:  ", reschedule, 1, rescheduling_, this);
  when_to_run_->button(0)->setChecked(true);
  rescheduling_->button(0)->setChecked(true);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(rdgWhenToRun);
  layout->addWidget(rdgRescheduling);
  layout->addStretch(1);
  pgcProperties->addTab(page, "Late Tasks");
}

void TfrmProperties::BuildDetailsPage() {
  auto* page = new QWidget;
  edtDetails = new QPlainTextEdit(page);
  edtDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  edtDetails->installEventFilter(this);
  comClear = new QPushButton("C&lear All", page);
  connect(comClear, &QPushButton::clicked, edtDetails, &QPlainTextEdit::clear);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(edtDetails, 1);
  layout->addWidget(comClear, 0, Qt::AlignRight);
  pgcProperties->addTab(page, "Details");
}

void TfrmProperties::SetSchedulePagesVisible(bool visible) {
  // The Frequency and Late Tasks tabs only matter for a scheduled task, so they are hidden with
  // the Scheduled check.
  pgcProperties->setTabVisible(FrequencyPage, visible);
  pgcProperties->setTabVisible(LateTasksPage, visible);
}

void TfrmProperties::SetStepView(const std::vector<std::string>& lines) {
  // OK writes step_lines_. The text view is only a display of them.
  step_lines_ = lines;
  edtMacroView->setPlainText(TextOf(lines));
}

void TfrmProperties::ShowTaskProperties(const std::shared_ptr<RVTask>& task) {
  // A null task is ignored, and the dialog keeps whatever it showed before.
  if (!task) return;
  events_loaded_ = false;
  // The last task's unsaved step removals are dropped with its copy.
  removed_mail_files_.Clear();
  // Edits go into this copy. The list's task is changed only when OK commits through the command
  // under original_name_.
  task_ = std::make_unique<RVTask>(*services_.clock);
  RVTaskList::CopyTask(*task, *task_);
  // The user may rename the task, so the name it had when shown is kept for the command to find it
  // by.
  original_name_ = task->TaskName;
  const RVTask& t = *task_;

  const QString name = QString::fromStdString(t.TaskName);
  setWindowTitle(kCaptionPrefix + name);
  lblTaskName->setText(name);
  edtTaskName->setText(name);
  // The check means disabled, the inverse of Active.
  chkStatus->setChecked(!t.Active);

  // A nonzero Frequency means a repeating task, which shows as Every with its interval and unit.
  if (t.Frequency != 0) {
    radEvery->setChecked(true);
    edtScalar->setText(QString::number(t.Interval));
    SelectItem(division_, UnitPositionOfCode(t.IntervalType));
  } else {
    radOnce->setChecked(true);
  }
  dtpLaunchDate->setDate(QDateOf(t.LaunchDateTime));
  dtpLaunchTime->setTime(QTimeOf(t.LaunchDateTime));

  // When no choice matches the flags, the group keeps its current selection.
  if (std::optional<int> item = LateChoiceOfFlags(kRunLateChoices, t.LateFlags)) {
    SelectItem(when_to_run_, item);
  }
  if (std::optional<int> item = LateChoiceOfFlags(kRescheduleChoices, t.LateFlags)) {
    SelectItem(rescheduling_, item);
  }

  SetStepView(t.Steps);
  edtDetails->setPlainText(TextOf(t.Details));
  cboWindows->setEditText(QString::fromStdString(t.WindowName));

  chkScheduled->setChecked(t.HasTrigger(TriggerBits::Scheduled));
  // setChecked does not emit clicked, so the schedule tabs are shown or hidden here to match.
  SetSchedulePagesVisible(chkScheduled->isChecked());
  chkWinEvents->setChecked(t.HasTrigger(TriggerBits::WindowsEvents));
  lstEvents->setEnabled(chkWinEvents->isChecked());
  chkWindowAppears->setChecked(t.HasTrigger(TriggerBits::WindowAppears));
  cboWindows->setEnabled(chkWindowAppears->isChecked());
  chkHotkey1->setChecked(t.HasTrigger(TriggerBits::Hotkey));
  htkHotkeyS->setEnabled(chkHotkey1->isChecked());
  if (chkHotkey1->isChecked()) {
    htkHotkeyS->SetStoredHotkey(t.Hotkey, *services_.layout);
  } else {
    // It keeps the last task's key, which is only worth what it shows.
    htkHotkeyS->ForgetStoredHotkey();
  }
  // The event checks still show the previous task until the Triggers page
  // sets them; set them now, so OK never writes another task's events.
  TriggersPageShow();

  // With 5 rows and row 4 selected, Next is off and Previous is on. With a single row, both are
  // off.
  const int rows = window_.RowCount();
  const int row = window_.SelectedRow();
  comNext->setEnabled(rows != 1 && row != rows - 1);
  comPrevious->setEnabled(rows != 1 && row != 0);

  // Setting the index a tab already has emits no currentChanged, so focus is set directly in that
  // case. Otherwise the tab-change handler gives the focus.
  if (pgcProperties->currentIndex() == SettingsPage) {
    edtTaskName->setFocus();
  } else {
    pgcProperties->setCurrentIndex(SettingsPage);
  }
  // The first showing blocks in show_modal. Previous and Next call this again while the dialog is
  // visible and only refill it.
  if (!isVisible()) show_modal();
}

void TfrmProperties::TriggersPageShow() {
  // Clears the ticks when events are off or not yet loaded for this task, so the previous task's
  // ticks do not remain.
  if (!chkWinEvents->isChecked() || !events_loaded_) {
    for (int i = 0; i < lstEvents->count(); ++i)
      lstEvents->item(i)->setCheckState(Qt::Unchecked);
  }
  if (!chkWinEvents->isChecked()) {
    lstEvents->setEnabled(false);
    return;
  }
  lstEvents->setEnabled(true);
  // Loads the ticks from the copy's event bits once per task. events_loaded_ then stops later
  // visits to the tab from overwriting the user's ticks. If the check is on but the task had no
  // events trigger, every item stays unchecked.
  if (task_ && task_->HasTrigger(TriggerBits::WindowsEvents) && !events_loaded_) {
    for (int i = 0; i < lstEvents->count(); ++i) {
      const bool set = (task_->Events & kEventChoices[static_cast<size_t>(i)].bit) != 0;
      lstEvents->item(i)->setCheckState(set ? Qt::Checked : Qt::Unchecked);
    }
    events_loaded_ = true;
  }
}

void TfrmProperties::FillWindowTitles() {
  // clear() also empties the edit text, so the typed text is saved first and put back afterwards.
  const QString typed = cboWindows->currentText();
  cboWindows->clear();
  if (services_.window_titles) {
    for (const std::string& title : services_.window_titles())
      cboWindows->addItem(QString::fromStdString(title));
  }
  cboWindows->setEditText(typed);
}

void TfrmProperties::Warn(const std::string& text, const std::string& caption) {
  services_.messages->Show(text, caption, MessageIcon::Warning);
}

void TfrmProperties::edtTaskNameExit() {
  // An empty name warns and takes the focus back. Otherwise the title and heading follow the new
  // name.
  if (edtTaskName->text().isEmpty()) {
    Warn("You must give this task a name.", "Need a name");
    edtTaskName->setFocus();
    return;
  }
  setWindowTitle(kCaptionPrefix + edtTaskName->text());
  lblTaskName->setText(edtTaskName->text());
}

void TfrmProperties::edtScalarExit() {
  // Text that is no number is left for OK to refuse.
  bool number = false;
  const long long value = edtScalar->text().toLongLong(&number);
  // Only a parsed value is judged here. "000" parses to 0 and warns. The validator admits no sign,
  // so a negative value cannot be typed.
  if (number && value <= 0) {
    Warn("This value must be greater than zero.", "Invalid Entry");
    edtScalar->setFocus();
  }
}

bool TfrmProperties::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && (watched == edtTaskName || watched == edtScalar)) {
    // Checked once the focus has settled: OK and Cancel act first, and a
    // field that OK already sent the focus back to is not asked twice.
    QTimer::singleShot(0, this, [this, field = static_cast<QWidget*>(watched)] {
      // Skips the check if the dialog has closed, if the focus returned to the field, or if the
      // field is disabled, as the interval field is when Once is selected.
      if (!isVisible() || field->hasFocus() || !field->isEnabled()) return;
      // Focus on Cancel means the user is leaving, so no warning is shown.
      if (comCancel->hasFocus()) return;
      if (field == edtTaskName) edtTaskNameExit();
      if (field == edtScalar) edtScalarExit();
    });
  }
  if (event->type() == QEvent::FocusIn &&
      (watched == cboWindows || watched == cboWindows->lineEdit())) {
    FillWindowTitles();
  }
  if (event->type() == QEvent::KeyPress && watched == edtDetails) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter confirms the dialog here; Ctrl+Enter breaks the line.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(key->modifiers() & Qt::ControlModifier)) {
      comOK->click();
      // Returning true keeps the key from the edit, so no line break is inserted.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TfrmProperties::comEditTaskClick() {
  // Before any task is shown there is no copy to edit.
  if (!task_) return;
  // EditTaskSteps edits the copy in place and passes the new step lines to the callback to show
  // them. A missing editor or a false result gives the same warning.
  if (services_.steps_editor == nullptr ||
      !services_.steps_editor->EditTaskSteps(
          *task_, [this](const std::vector<std::string>& lines) { SetStepView(lines); })) {
    Warn("Could not open the step editor!", "Step editor error!");
    return;
  }
  // The removed files are only collected here. They are deleted after OK saves, and dropped by the
  // next ShowTaskProperties or never deleted if the dialog is cancelled.
  removed_mail_files_.Add(services_.steps_editor->TakeRemovedMailFiles());
}

void TfrmProperties::ShowRowTask(int row) {
  window_.SelectRow(row);
  // RowTask can be null if the row no longer matches the list.
  std::shared_ptr<RVTask> task = window_.RowTask(row);
  if (!task) {
    // A row left over from an earlier refresh: show what the list holds.
    window_.RebuildRows();
    return;
  }
  ShowTaskProperties(task);
}

void TfrmProperties::comPreviousClick() {
  const int row = window_.SelectedRow();
  // No selection (-1) or the first row means there is no previous row.
  if (row <= 0) return;
  ShowRowTask(row - 1);
}

void TfrmProperties::comNextClick() {
  const int row = window_.SelectedRow();
  // No selection, or the last row, means there is no next row.
  if (row < 0 || row + 1 >= window_.RowCount()) return;
  ShowRowTask(row + 1);
}

void TfrmProperties::comOKClick() {
  // A window-watcher trigger needs a title. This is checked before the other input.
  if (chkWindowAppears->isChecked() && cboWindows->currentText().isEmpty()) {
    Warn("You must select a window title to wait for.", "No window selected");
    return;
  }
  // The dialog closes only when ApplyTaskProperties returns true, which includes the task-missing
  // case.
  if (ApplyTaskProperties()) accept();
}

// Returns true when it refuses, after warning and moving focus to the field at fault.
bool TfrmProperties::RefuseInput() {
  if (edtTaskName->text().isEmpty()) {
    Warn("You must give this task a name.", "Need a name");
    pgcProperties->setCurrentIndex(SettingsPage);
    edtTaskName->setFocus();
    return true;
  }
  // The interval count is only required when Every is selected. Focus moves to the field only if
  // the Frequency tab is visible.
  if (radEvery->isChecked() && !ParseIntervalCount(edtScalar->text().toStdString())) {
    Warn("This value must be greater than zero.", "Invalid Entry");
    if (pgcProperties->isTabVisible(FrequencyPage)) {
      pgcProperties->setCurrentIndex(FrequencyPage);
      edtScalar->setFocus();
    }
    return true;
  }
  return false;
}

// Must run only after RefuseInput has passed. The count below is dereferenced without a check,
// relying on RefuseInput having parsed it.
TaskProperties TfrmProperties::CollectValues() const {
  TaskProperties values;
  values.name = edtTaskName->text().toStdString();
  values.disabled = chkStatus->isChecked();
  values.once = radOnce->isChecked();
  if (!values.once) values.count = *ParseIntervalCount(edtScalar->text().toStdString());
  values.unit_position = SelectedItem(division_);
  values.run_late_position = SelectedItem(when_to_run_);
  values.reschedule_position = SelectedItem(rescheduling_);
  values.launch = TDateTimeOf(dtpLaunchDate->date(), dtpLaunchTime->time());
  values.steps = step_lines_;
  values.details = LinesOf(edtDetails);
  values.scheduled = chkScheduled->isChecked();
  values.windows_events = chkWinEvents->isChecked();
  values.window_watcher = chkWindowAppears->isChecked();
  values.hotkey = chkHotkey1->isChecked();
  values.hotkey_text = htkHotkeyS->StoredHotkey();
  values.window_title = cboWindows->currentText().toStdString();
  // Events are gathered only when Windows Events is checked. Otherwise values.events keeps its
  // default.
  if (values.windows_events && lstEvents->count() > 0) {
    int32_t events = 0;
    for (int i = 0; i < lstEvents->count(); ++i) {
      if (lstEvents->item(i)->checkState() == Qt::Checked) {
        // Adds the bit of each checked row to the event mask.
        events += kEventChoices[static_cast<size_t>(i)].bit;
      }
    }
    values.events = events;
  }
  return values;
}

bool TfrmProperties::ApplyTaskProperties() {
  if (!task_ || RefuseInput()) return false;
  // The step builder changed the disabled steps in the dialog's copy.
  const std::vector<std::string> disabled = task_->DisabledSteps;
  const TaskProperties values = CollectValues();
  TaskCommands commands(window_.Tasks(), window_.Preferences());
  // Edit looks up the task by the name it had when shown and applies the lambda to it. The outcome
  // below reports whether it was found, locked and saved.
  const CommandResult result = commands.Edit(original_name_, [&](RVTask& found) {
    found.DisabledSteps = disabled;
    found.DisabledStepCount = static_cast<int32_t>(disabled.size());
    WriteTaskProperties(values, found);
  });
  switch (result.outcome) {
    case CommandOutcome::Done:
      break;
    case CommandOutcome::TaskMissing:
      Warn("New properties could not be saved because the task can no longer be referenced.",
           "Task Missing!");
      // The dialog closes on a missing task, and the pending mail files are not deleted here.
      window_.RebuildRows();
      return true;
    case CommandOutcome::LockFailed:
      Warn("The properties were not saved: the task file is in use (" + result.error +
               "). Your changes are still here; press OK again in a moment.",
           "Task File Busy");
      // Returning false keeps the dialog open with the edits and the pending mail files, so OK can
      // be pressed again.
      return false;
    case CommandOutcome::SaveFailed:
      services_.messages->Show(
          "The properties could not be saved: " + result.error + ". Your changes are still here.",
          "Task File Not Saved", MessageIcon::Error);
      return false;
  }
  // The file no longer holds the removed steps; the list is what it holds.
  removed_mail_files_.DeleteUnnamed(window_.Tasks());
  // The rows are rebuilt from the saved list, so a renamed task shows its new caption.
  window_.RebuildRows();
  // The row search starts at the second row and wraps around.
  const int rows = window_.RowCount();
  for (int i = 0; i < rows; ++i) {
    // With 4 rows, i runs 0 to 3 and gives rows 1, 2, 3, 0. With no rows the loop does not run, so
    // there is no modulo by zero. The first row whose caption matches the name is selected.
    const int row = (i + 1) % rows;
    if (window_.RowCaption(row) == values.name) {
      window_.SelectRow(row);
      break;
    }
  }
  return true;
}

}  // namespace rv
