/*
 * Builds the add-task wizard as a stack of pages in one dialog and walks a pending RVTask through
 * them. comNextClick and comBackClick check the page being left, then ask NextWizardPage or
 * PreviousWizardPage for its neighbour, using the Scheduled and Windows Events check boxes.
 * Leaving the steps page copies every page into the pending task through Choices and
 * ApplyWizardPages and fills the summary labels. Finish appends the pending task with
 * TaskCommands, then deletes the mail bodies the step editor removed that no task still names.
 * Every close goes through done, which calls Reset, so the next Execute starts on the first page
 * with a fresh pending task.
 */
#include "settings/add_task_wizard_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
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

// GoTo swaps these captions on the Next button. The summary page shows the Finish caption because
// pressing Next there calls Finish instead of moving to another page.
constexpr const char* kNextCaption = "&Next ->";
constexpr const char* kFinishCaption = "&Finish";

// Word-wrapped label for the explanatory text on a page; the page becomes its Qt parent.
QLabel* Explanation(const QString& text, QWidget* page) {
  auto* label = new QLabel(text, page);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// Every page is built before the buttons exist. That works because the lambdas connected in
// BuildPages reach the buttons and lstEvents only when clicked, after construction is done. Reset
// at the end puts the new widgets into the same state every later close leaves them in.
TfrmAddTaskWizard::TfrmAddTaskWizard(TaskListWindow& window, TaskDialogServices services,
                                     QWidget* parent)
    : QDialog(parent), window_(window), services_(services) {
  setObjectName("TfrmAddTaskWizard");
  setWindowTitle("Add Task Wizard");
  setWindowIcon(icons::ToolIcon(icons::Tool::New));
  // Execute(true) calls this; exec blocks until the dialog closes.
  show_modal = [this] { exec(); };
  pending_ = std::make_unique<RVTask>(*services_.clock);

  pages_ = new QStackedWidget(this);
  BuildPages();
  comBack = new QPushButton("<- &Back", this);
  comNext = new QPushButton(kNextCaption, this);
  comNext->setDefault(true);
  comCancel = new QPushButton("&Cancel", this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(comBack);
  buttons->addWidget(comNext);
  buttons->addWidget(comCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_, 1);
  layout->addLayout(buttons);

  connect(comNext, &QPushButton::clicked, this, [this] { comNextClick(); });
  connect(comBack, &QPushButton::clicked, this, [this] { comBackClick(); });
  connect(comCancel, &QPushButton::clicked, this, [this] { reject(); });
  Reset();
}

TfrmAddTaskWizard::~TfrmAddTaskWizard() = default;

// Each page is a plain widget whose QVBoxLayout starts with a bold heading four points larger than
// the default font. BuildPages relies on that layout type when it static_casts page->layout(). The
// map entry lets GoTo find the widget from the enum, so every page that navigation can reach must
// be added here.
QWidget* TfrmAddTaskWizard::AddPage(WizardPage page, const QString& title) {
  auto* widget = new QWidget;
  auto* layout = new QVBoxLayout(widget);
  auto* heading = new QLabel(title, widget);
  QFont font = heading->font();
  font.setPointSize(font.pointSize() + 4);
  font.setBold(true);
  heading->setFont(font);
  layout->addWidget(heading);
  pages_->addWidget(widget);
  page_widgets_[page] = widget;
  return widget;
}

void TfrmAddTaskWizard::BuildPages() {
  {
    QWidget* page = AddPage(WizardPage::Name, "New Task");
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* name_label = new QLabel("What would you like to &name this task?", page);
    edtTaskName = new QLineEdit(page);
    name_label->setBuddy(edtTaskName);
    auto* details_label =
        new QLabel("Enter any &detailed information pertaining to this task:", page);
    memDetails = new QPlainTextEdit(page);
    memDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The filter turns a plain Enter in the details box into Next; see eventFilter.
    memDetails->installEventFilter(this);
    details_label->setBuddy(memDetails);
    layout->addWidget(name_label);
    layout->addWidget(edtTaskName);
    layout->addWidget(details_label);
    layout->addWidget(memDetails, 1);
  }
  {
    QWidget* page = AddPage(WizardPage::Triggers, "Triggers");
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->addWidget(Explanation("Choose what starts this task without you.", page));
    chkScheduled = new QCheckBox("&Scheduled", page);
    chkWinEvents = new QCheckBox("&Windows Events", page);
    chkWindowAppears = new QCheckBox("When a window &appears:", page);
    cboWindows = new QComboBox(page);
    // The combo is editable so a title can be typed for a window that is not open yet, and
    // NoInsert keeps typed text out of the item list. Both the combo and its line edit are
    // filtered because focus may land on either, and each focus-in refills the titles.
    cboWindows->setEditable(true);
    cboWindows->setInsertPolicy(QComboBox::NoInsert);
    cboWindows->installEventFilter(this);
    cboWindows->lineEdit()->installEventFilter(this);
    chkHotkey1 = new QCheckBox("&Hotkey:", page);
    htkHotkey = new HotkeyEdit(page);
    auto* grid = new QGridLayout;
    grid->addWidget(chkScheduled, 0, 0, 1, 2);
    grid->addWidget(chkWinEvents, 1, 0, 1, 2);
    grid->addWidget(chkWindowAppears, 2, 0);
    grid->addWidget(cboWindows, 2, 1);
    grid->addWidget(chkHotkey1, 3, 0);
    grid->addWidget(htkHotkey, 3, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);
    // clicked fires only on user clicks and click(), not on setChecked, so Reset disables these
    // partner widgets itself.
    connect(chkWindowAppears, &QCheckBox::clicked, this, [this](bool checked) {
      cboWindows->setEnabled(checked);
      if (checked) FillWindowTitles();
    });
    connect(chkHotkey1, &QCheckBox::clicked, this, [this](bool checked) {
      htkHotkey->setEnabled(checked);
      if (checked && isVisible()) htkHotkey->setFocus();
    });
    connect(chkWinEvents, &QCheckBox::clicked, this,
            [this](bool checked) { lstEvents->setEnabled(checked); });
  }
  {
    QWidget* page = AddPage(WizardPage::Schedule, "Schedule Frequency");
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    radOnce = new QRadioButton("&Once, do not reschedule the task after completion", page);
    radEvery = new QRadioButton("&Every", page);
    edtScalar = new QLineEdit(page);
    // Nine digits and a digits-only validator keep the text a non-negative number of at most
    // 999999999. An empty text still passes the validator and is refused by CountCheck.
    edtScalar->setMaxLength(9);
    edtScalar->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edtScalar));
    edtScalar->setFixedWidth(60);
    edtScalar->installEventFilter(this);
    std::vector<QString> units;
    for (const UnitChoice& unit : kUnitChoices)
      units.push_back(unit.wizard_caption);
    // RadioGroup is given division_ along with the unit captions. Choices and Reset then read and
    // set the selected unit through that button group, whose positions follow kUnitChoices.
    rdgDivision = RadioGroup("", units, 4, division_, this);
    // toggled, unlike clicked, also fires when code checks a radio button, so checking radOnce
    // from code disables the count and units as well.
    connect(radEvery, &QRadioButton::toggled, this, [this](bool every) {
      edtScalar->setEnabled(every);
      rdgDivision->setEnabled(every);
    });
    auto* every = new QHBoxLayout;
    every->addWidget(radEvery);
    every->addWidget(edtScalar);
    every->addStretch(1);
    layout->addWidget(radOnce);
    layout->addLayout(every);
    layout->addWidget(rdgDivision);
    layout->addStretch(1);
  }
  {
    QWidget* page = AddPage(WizardPage::FirstLaunch, "When?");
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->addWidget(Explanation("When should the task run for the first time?", page));
    dtpFirstDate = new QDateEdit(page);
    dtpFirstDate->setDisplayFormat("dddd, MMMM d, yyyy");
    dtpFirstDate->setCalendarPopup(true);
    dtpFirstTime = new QTimeEdit(page);
    dtpFirstTime->setDisplayFormat("h:mm:ss AP");
    auto* form = new QFormLayout;
    form->addRow("First Launch &Date:", dtpFirstDate);
    form->addRow("First Launch &Time:", dtpFirstTime);
    layout->addLayout(form);
    layout->addStretch(1);
  }
  {
    QWidget* page = AddPage(WizardPage::LateTasks, "Late Tasks");
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->addWidget(
        Explanation("A task is late when the computer or the launcher was not running at "
                    "its time.",
                    page));
    std::vector<QString> run_late;
    for (const LateChoice& choice : kRunLateChoices)
      run_late.push_back(choice.caption);
    std::vector<QString> reschedule;
    for (const LateChoice& choice : kRescheduleChoices)
      reschedule.push_back(choice.caption);
    rdgWhenToRun = RadioGroup("When the task is &late:  ", run_late, 1, when_to_run_, this);
    rdgRescheduling = RadioGroup("&Reschedule the task:  ", reschedule, 1, rescheduling_, this);
    layout->addWidget(rdgWhenToRun);
    layout->addWidget(rdgRescheduling);
    layout->addStretch(1);
  }
  {
    QWidget* page = AddPage(WizardPage::Events, "Windows System Events");
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    lstEvents = new QListWidget(page);
    // Rows follow the order of kEventChoices. Choices maps a checked row i back to
    // kEventChoices[i].bit, so the list and the table must stay aligned.
    for (const EventChoice& event : kEventChoices) {
      auto* item = new QListWidgetItem(event.caption, lstEvents);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
    lblDescription = Explanation("", page);
    connect(lstEvents, &QListWidget::currentRowChanged, this, [this](int row) {
      // currentRowChanged reports -1 when no row is current; the bounds check then leaves the last
      // description in place.
      if (row >= 0 && row < static_cast<int>(kEventChoices.size())) {
        lblDescription->setText(kEventChoices[static_cast<size_t>(row)].description);
      }
    });
    layout->addWidget(lstEvents, 1);
    layout->addWidget(lblDescription);
  }
  {
    QWidget* page = AddPage(WizardPage::Steps, "CreateTask Steps/Actions");
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    layout->addWidget(Explanation("Build the steps the task runs, one after the other.", page));
    comCreateMacro = new QPushButton("Create &Steps", page);
    // Without a step editor the button stays disabled. comCreateMacroClick still checks for null
    // because it is public.
    comCreateMacro->setEnabled(services_.steps_editor != nullptr);
    connect(comCreateMacro, &QPushButton::clicked, this, [this] { comCreateMacroClick(); });
    layout->addWidget(comCreateMacro, 0, Qt::AlignLeft);
    layout->addStretch(1);
  }
  {
    QWidget* page = AddPage(WizardPage::Summary, "Finished!");
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    auto* form = new QFormLayout;
    // value makes an empty label parented to the summary page. The assignments inside addRow keep
    // each label for BuildSummary.
    auto value = [page] { return new QLabel(page); };
    form->addRow("Task name:", lblSummaryName = value());
    form->addRow("Frequency:", lblSummaryFrequency = value());
    form->addRow("First date:", lblSummaryFirstDate = value());
    form->addRow("First time:", lblSummaryFirstTime = value());
    form->addRow("Triggers:", lblSummaryTriggers = value());
    // Only the first event row carries a caption, so the four labels read as one list.
    for (size_t i = 0; i < lblSummaryEvents.size(); ++i)
      form->addRow(i == 0 ? "Events:" : "", lblSummaryEvents[i] = value());
    layout->addLayout(form);
    layout->addWidget(Explanation("Press Finish to add the task.", page));
    layout->addStretch(1);
  }
}

// An already visible wizard keeps any date and time the user changed; Execute then only shows it
// or brings it to the front.
void TfrmAddTaskWizard::Execute(bool modal) {
  if (!isVisible()) {
    // The wizard was reset when it last closed, maybe long ago.
    const TDateTime now = services_.clock->Now();
    dtpFirstDate->setDate(QDateOf(now));
    dtpFirstTime->setTime(QTimeOf(now));
  }
  // A modal call goes through show_modal, which returns only when the dialog closes. Otherwise the
  // dialog is shown, raised and activated, and the call returns at once.
  if (modal) {
    show_modal();
  } else {
    show();
    raise();
    activateWindow();
  }
}

// Each showing starts with focus in the name field, which sits on the first page that Reset leaves
// current.
void TfrmAddTaskWizard::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  edtTaskName->setFocus();
}

// page_ decides which check comNextClick runs. Back is disabled only on the first page, and the
// Next caption becomes Finish only on the summary.
void TfrmAddTaskWizard::GoTo(WizardPage page) {
  page_ = page;
  pages_->setCurrentWidget(page_widgets_.at(page));
  comBack->setEnabled(page != WizardPage::Name);
  comNext->setText(page == WizardPage::Summary ? kFinishCaption : kNextCaption);
}

void TfrmAddTaskWizard::Warn(const std::string& text, const std::string& caption) {
  services_.messages->Show(text, caption, MessageIcon::Warning);
}

// The trigger bits are written to the pending task before the title check, so they are updated
// even when the attempt is refused. For example, Window Appears checked with an empty combo text
// warns and returns false, which keeps the user on this page whichever way they move.
bool TfrmAddTaskWizard::TriggerCheck() {
  pending_->TaskTriggers = WizardTriggerBits(Choices());
  if (chkWindowAppears->isChecked() && cboWindows->currentText().isEmpty()) {
    Warn("You must select a window title to wait for.", "No window selected");
    return false;
  }
  return true;
}

// Once needs no count. With Every, ParseIntervalCount must yield a value; the tests show that an
// empty text and "0" are both refused. Focus goes back to the count so it can be corrected.
bool TfrmAddTaskWizard::CountCheck() {
  if (radOnce->isChecked() || ParseIntervalCount(edtScalar->text().toStdString())) return true;
  Warn("This value must be greater than zero.", "Invalid Entry");
  edtScalar->setFocus();
  return false;
}

// Only the page being left is checked; pages without a case here move on with no check. Leaving
// Steps builds the pending task and the summary from every page, so both reflect what the pages
// held at that moment. On Summary, Next calls Finish instead of moving, and Finish decides whether
// the wizard closes.
void TfrmAddTaskWizard::comNextClick() {
  switch (page_) {
    case WizardPage::Name:
      if (edtTaskName->text().isEmpty()) {
        Warn("You must enter a name for the task before continuing.", "Missing Taskname");
        edtTaskName->setFocus();
        return;
      }
      break;
    case WizardPage::Triggers:
      if (!TriggerCheck()) return;
      break;
    case WizardPage::Schedule:
      if (!CountCheck()) return;
      break;
    case WizardPage::Steps:
      BuildSummary();
      break;
    case WizardPage::Summary:
      Finish();
      return;
    default:
      break;
  }
  // The neighbour depends on the two check boxes. With neither checked, Triggers goes straight to
  // Steps. Scheduled adds Schedule, First Launch and Late Tasks, and Windows Events adds Events
  // before Steps.
  GoTo(NextWizardPage(page_, chkScheduled->isChecked(), chkWinEvents->isChecked()));
}

// Going back also refuses to leave Triggers or Schedule with invalid input, so a bad window title
// or count blocks both directions.
void TfrmAddTaskWizard::comBackClick() {
  if (page_ == WizardPage::Name) return;
  if (page_ == WizardPage::Triggers && !TriggerCheck()) return;
  if (page_ == WizardPage::Schedule && !CountCheck()) return;
  GoTo(PreviousWizardPage(page_, chkScheduled->isChecked(), chkWinEvents->isChecked()));
}

// Reads every page, including pages that the current triggers skip.
WizardChoices TfrmAddTaskWizard::Choices() const {
  WizardChoices choices;
  choices.name = edtTaskName->text().toStdString();
  choices.details = LinesOf(memDetails);
  choices.scheduled = chkScheduled->isChecked();
  choices.windows_events = chkWinEvents->isChecked();
  choices.window_watcher = chkWindowAppears->isChecked();
  choices.hotkey = chkHotkey1->isChecked();
  choices.window_title = cboWindows->currentText().toStdString();
  choices.hotkey_text = htkHotkey->StoredHotkey();
  choices.once = radOnce->isChecked();
  // A count that does not parse falls back to 1. Once tasks carry that value without any check;
  // with Every, CountCheck has already refused such text.
  choices.count = ParseIntervalCount(edtScalar->text().toStdString()).value_or(1);
  // A missing selection falls back to the wizard's default unit, and to the first choice for
  // running late and for rescheduling.
  choices.unit_position = SelectedItem(division_).value_or(kWizardDefaultUnit);
  choices.first_launch = TDateTimeOf(dtpFirstDate->date(), dtpFirstTime->time());
  choices.run_late_position = SelectedItem(when_to_run_).value_or(0);
  choices.reschedule_position = SelectedItem(rescheduling_).value_or(0);
  // Each checked row adds its kEventChoices bit. For example, rows 0 and 4 checked give
  // kEventChoices[0].bit + kEventChoices[4].bit.
  for (int i = 0; i < lstEvents->count(); ++i) {
    if (lstEvents->item(i)->checkState() == Qt::Checked) {
      choices.events += kEventChoices[static_cast<size_t>(i)].bit;
    }
  }
  return choices;
}

// ApplyWizardPages writes the choices into the pending task first. The summary is then built from
// both, and each of the four event labels takes the matching entry of summary.events.
void TfrmAddTaskWizard::BuildSummary() {
  const WizardChoices choices = Choices();
  ApplyWizardPages(choices, *pending_);
  const WizardSummary summary = BuildWizardSummary(choices, *pending_);
  lblSummaryName->setText(QString::fromStdString(summary.name));
  lblSummaryFrequency->setText(QString::fromStdString(summary.frequency));
  lblSummaryFirstDate->setText(QString::fromStdString(summary.first_date));
  lblSummaryFirstTime->setText(QString::fromStdString(summary.first_time));
  lblSummaryTriggers->setText(QString::fromStdString(summary.triggers));
  for (size_t i = 0; i < lblSummaryEvents.size(); ++i)
    lblSummaryEvents[i]->setText(QString::fromStdString(summary.events[i]));
}

// The step editor gets the current name before it opens, because otherwise the pending task's name
// is set only at Finish. The bodies it reports as removed are only collected here: Finish deletes
// them after the task is saved, and Reset forgets them when the wizard closes.
void TfrmAddTaskWizard::comCreateMacroClick() {
  pending_->TaskName = edtTaskName->text().toStdString();
  if (services_.steps_editor == nullptr || !services_.steps_editor->EditTaskSteps(*pending_)) {
    Warn("Could not open the step editor!", "Step editor error!");
  } else {
    removed_mail_files_.Add(services_.steps_editor->TakeRemovedMailFiles());
  }
  comNext->setFocus();
}

// The name is read again because the user may change it after the summary was built. A duplicate
// sends the user back to the first page with the pending task untouched, steps included, so a new
// name followed by Finish saves it.
void TfrmAddTaskWizard::Finish() {
  pending_->TaskName = edtTaskName->text().toStdString();
  if (window_.Tasks().IndexOfName(pending_->TaskName) >= 0) {
    services_.messages->Show("A task with this name already exists.", "Duplicate Taskname",
                             MessageIcon::Error);
    GoTo(WizardPage::Name);
    edtTaskName->setFocus();
    return;
  }
  // Append writes the task file under its lock. If the lock or the save fails, Finish returns with
  // the wizard still open on the summary, so the pending task survives for another Finish.
  TaskCommands commands(window_.Tasks(), window_.Preferences());
  const CommandResult result = commands.Append(*pending_);
  if (result.outcome == CommandOutcome::LockFailed) {
    // Closing now would throw the whole task away.
    Warn("The task was not added: the task file is in use (" + result.error +
             "). Press Finish again in a moment.",
         "Task File Busy");
    return;
  }
  if (result.outcome == CommandOutcome::SaveFailed) {
    services_.messages->Show("The task could not be added: " + result.error + ".",
                             "Task File Not Saved", MessageIcon::Error);
    return;
  }
  // Mail bodies are deleted only after a successful save, and DeleteUnnamed keeps any body that a
  // task in the list still names. accept then goes through done, which resets the wizard.
  removed_mail_files_.DeleteUnnamed(window_.Tasks());
  window_.RebuildRows();
  accept();
}

// The constructor also ends in this state. The check boxes are cleared with setChecked, which
// emits no clicked, so the combo, the hotkey edit and the event list are disabled explicitly
// below.
void TfrmAddTaskWizard::Reset() {
  GoTo(WizardPage::Name);
  const TDateTime now = services_.clock->Now();
  dtpFirstDate->setDate(QDateOf(now));
  dtpFirstTime->setTime(QTimeOf(now));
  edtTaskName->clear();
  memDetails->clear();
  // A fresh pending task, so nothing of the last one (its hotkey or window
  // title among them) reaches the next.
  pending_ = std::make_unique<RVTask>(*services_.clock);
  // A cancelled wizard saved nothing: every body stays.
  removed_mail_files_.Clear();
  // Checking radOnce fires radEvery's toggled handler only if radEvery was checked. The explicit
  // disables below cover the first Reset, where both buttons start unchecked.
  radOnce->setChecked(true);
  // The count restarts at 1, the smallest value CountCheck accepts.
  edtScalar->setText("1");
  edtScalar->setEnabled(false);
  rdgDivision->setEnabled(false);
  SelectItem(division_, kWizardDefaultUnit);
  SelectItem(when_to_run_, 0);
  SelectItem(rescheduling_, 0);
  if (isVisible() && chkWinEvents->isChecked()) lstEvents->item(0)->setCheckState(Qt::Unchecked);
  for (QCheckBox* box : {chkScheduled, chkWinEvents, chkWindowAppears, chkHotkey1})
    box->setChecked(false);
  cboWindows->setEnabled(false);
  htkHotkey->setEnabled(false);
  lstEvents->setEnabled(false);
}

// Cancel and the accept in Finish both end here, so every close resets the wizard before it is
// hidden.
void TfrmAddTaskWizard::done(int result) {
  Reset();
  QDialog::done(result);
}

// Refilling clears the combo, so the typed text is saved first and restored afterwards. Without a
// titles service the list stays empty but the text survives.
void TfrmAddTaskWizard::FillWindowTitles() {
  const QString typed = cboWindows->currentText();
  cboWindows->clear();
  if (services_.window_titles) {
    for (const std::string& title : services_.window_titles())
      cboWindows->addItem(QString::fromStdString(title));
  }
  cboWindows->setEditText(typed);
}

// Returns true only for the Enter key it turns into Next; every other event goes on to the base
// filter.
bool TfrmAddTaskWizard::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn &&
      (watched == cboWindows || watched == cboWindows->lineEdit())) {
    FillWindowTitles();
  }
  if (event->type() == QEvent::FocusOut && watched == edtScalar) {
    // The check runs a turn later, once focus has settled on its new widget. It gives no warning
    // while the dialog is hidden, while the count has focus again or is disabled, or when focus
    // went to a button: Next and Back run CountCheck, and Cancel throws the page away.
    QTimer::singleShot(0, this, [this] {
      if (!isVisible() || edtScalar->hasFocus() || !edtScalar->isEnabled()) return;
      if (comCancel->hasFocus() || comBack->hasFocus() || comNext->hasFocus()) return;
      bool number = false;
      const long long value = edtScalar->text().toLongLong(&number);
      // Only a number that parses and is at or below zero warns. "0" warns, while an empty text
      // fails toLongLong and is left for CountCheck.
      if (number && value <= 0) {
        Warn("This value must be greater than zero.", "Invalid Entry");
        edtScalar->setFocus();
      }
    });
  }
  if (event->type() == QEvent::KeyPress && watched == memDetails) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter moves on here; Ctrl+Enter breaks the line.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        !(key->modifiers() & Qt::ControlModifier)) {
      // click runs the same path as pressing Next, including its checks. Returning true keeps the
      // newline out of the text.
      comNext->click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace rv
