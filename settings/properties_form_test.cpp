/*
 * Drives the task properties dialog against three tasks written to a real task file, checking what
 * each page shows, what OK writes back and what Cancel, Previous and Next drop. Each test opens
 * the dialog the way the main window does, by selecting a row and passing the list's record, then
 * clicks controls and rereads the file to compare the stored fields. Another writer is modelled by
 * a second task list on the same file, or by setting the locked flag in the store directly. A
 * derived fixture adds mail steps whose body files must survive until a save leaves no step naming
 * them.
 */
#include "settings/properties_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <filesystem>

#include "common/store_keys.h"
#include "settings/hotkey_edit.h"
#include "settings/task_dialogs_test_fixture.h"

namespace rv {
namespace {

using Strings = std::vector<std::string>;

// The dialog is created once and kept across Open calls within a test, so several tests check that
// state left by one task does not leak into the next.
struct PropertiesForm : testing::TaskDialogsFixture {
  std::unique_ptr<TfrmProperties> dialog;

  // Writes Backup, Mail and alpha in that order, but the window lists them as Mail, Backup, alpha,
  // so row order and file order differ; the Previous/Next and rename tests depend on both orders.
  void WriteTasks(RVTaskList& list) override {
    auto backup = list.Add();
    backup->TaskName = "Backup";
    backup->Active = true;
    backup->Frequency = 1;
    backup->Interval = 5;
    backup->IntervalType = static_cast<int32_t>(IntervalUnit::Days);
    backup->LateFlags = LateRule::Prompt | LateRule::FromRunMoment;
    backup->TaskTriggers = TriggerBits::Scheduled;
    // The 5 seconds let the first test prove that the date and time pickers keep whole seconds.
    backup->LaunchDateTime = EncodeDateTime({{2026, 12, 14}, {7, 30, 5, 0}});
    backup->Steps = {"PAUSE: 1 seconds", "BEGINLOOP: "};
    backup->StepCount = 2;
    // One disabled entry here lets the step-builder test show that OK replaces the disabled list
    // as well as the steps.
    backup->DisabledSteps = {"1"};
    backup->DisabledStepCount = 1;
    backup->Details = {"nightly", "to the NAS"};
    backup->DetailCount = 2;
    auto mail = list.Add();
    mail->TaskName = "Mail";
    mail->Active = true;
    mail->LateFlags = LateRule::RunImmediately | LateRule::FromLaunchTime;
    mail->TaskTriggers = TriggerBits::Hotkey | TriggerBits::WindowsEvents;
    // The hotkey test expects the control to show this stored key as Ctrl+Alt+Q when the dialog
    // opens.
    mail->Hotkey = "%^q";
    mail->Events = EventBits::TimeChange | EventBits::DisplayChange;
    mail->LaunchDateTime = EncodeDateTime({{2026, 12, 15}, {12, 0, 0, 0}});
    auto seconds = list.Add();
    seconds->TaskName = "alpha";
    // Inactive, so its status box opens checked: the box shows the inverse of Active, as the
    // unchecked box for the active Backup also shows.
    seconds->Active = false;
    seconds->Frequency = 1;
    seconds->Interval = 30;
    seconds->IntervalType = static_cast<int32_t>(IntervalUnit::Seconds);
    seconds->LateFlags = LateRule::DoNotRun | LateRule::Disable;
    seconds->TaskTriggers = TriggerBits::Scheduled;
    seconds->LaunchDateTime = EncodeDateTime({{2026, 12, 16}, {0, 0, 0, 0}});
  }

  void MakeDialog(TaskStepsEditor* editor) {
    dialog = std::make_unique<TfrmProperties>(*window, DialogServices(editor));
    // A plain show instead of a modal one lets ShowTaskProperties return at once, so the test can
    // keep clicking the visible dialog.
    dialog->show_modal = [this] { dialog->show(); };
  }
  // Opens the dialog for a row, as the main window does.
  void Open(const std::string& caption) {
    // Creates the dialog only on first use; a test that needs another step editor calls MakeDialog
    // itself before its first Open.
    if (!dialog) MakeDialog(&steps_editor);
    // Selects the row first, as the window would, so the selection matches the shown task for the
    // Previous/Next and rename checks.
    Select(caption);
    dialog->ShowTaskProperties(form->Tasks().FindByName(caption));
    ASSERT_TRUE(dialog->isVisible());
  }
  void ShowPage(int page) { dialog->pgcProperties->setCurrentIndex(page); }
};

TEST_F(PropertiesForm, FillsEveryPageFromTheTask) {
  Open("Backup");
  EXPECT_EQ(dialog->windowTitle(), "Task Properties - Backup");
  EXPECT_EQ(dialog->lblTaskName->text(), "Backup");
  // Unchecked although Backup is active, because the status box is the inverse of Active.
  EXPECT_FALSE(dialog->chkStatus->isChecked());
  EXPECT_EQ(dialog->edtMacroView->toPlainText(), "PAUSE: 1 seconds\nBEGINLOOP: ");
  EXPECT_EQ(dialog->edtDetails->toPlainText(), "nightly\nto the NAS");
  EXPECT_TRUE(dialog->radEvery->isChecked());
  EXPECT_EQ(dialog->edtScalar->text(), "5");
  EXPECT_EQ(dialog->division_->checkedButton()->text(), "Days");
  EXPECT_EQ(dialog->dtpLaunchDate->date(), QDate(2026, 12, 14));
  EXPECT_EQ(dialog->dtpLaunchTime->time(), QTime(7, 30, 5));
  EXPECT_EQ(dialog->when_to_run_->checkedButton()->text(), "Prompt for what to do");
  EXPECT_EQ(dialog->rescheduling_->checkedButton()->text(),
            "Relative to the time the task was launched");
  EXPECT_TRUE(dialog->chkScheduled->isChecked());
  EXPECT_FALSE(dialog->htkHotkeyS->isEnabled());
  EXPECT_FALSE(dialog->cboWindows->isEnabled());
  EXPECT_FALSE(dialog->lstEvents->isEnabled());
  EXPECT_EQ(dialog->pgcProperties->currentIndex(), TfrmProperties::SettingsPage);

  // The schedule pages show exactly while "Scheduled" is checked.
  EXPECT_TRUE(dialog->pgcProperties->isTabVisible(TfrmProperties::FrequencyPage));
  // Each click on Scheduled hides or shows the Frequency and Late Tasks pages together.
  dialog->chkScheduled->click();
  EXPECT_FALSE(dialog->pgcProperties->isTabVisible(TfrmProperties::FrequencyPage));
  EXPECT_FALSE(dialog->pgcProperties->isTabVisible(TfrmProperties::LateTasksPage));
  dialog->chkScheduled->click();
  EXPECT_TRUE(dialog->pgcProperties->isTabVisible(TfrmProperties::LateTasksPage));
  // Once disables the count and the units.
  dialog->radOnce->click();
  EXPECT_FALSE(dialog->edtScalar->isEnabled());
  EXPECT_FALSE(dialog->rdgDivision->isEnabled());
}

// Open and OK without changes must rewrite the file byte for byte for every one of the three
// tasks, so each shown field round-trips exactly.
TEST_F(PropertiesForm, OkWithoutChangesWritesTheSameFile) {
  const std::string before = testing::ReadFile(file);
  for (const char* name : {"Backup", "Mail", "alpha"}) {
    SCOPED_TRACE(name);
    Open(name);
    dialog->comOK->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(testing::ReadFile(file), before);
  }
  // No prompt appears, yet each OK still raises the settings change flag.
  EXPECT_TRUE(messages.asked.empty());
  EXPECT_TRUE(form->Preferences().GetChangeFlag(ChangeFlag::SettingsChange));
}

TEST_F(PropertiesForm, HotkeyOpensReadableAndAKeyPressIsStoredByItsMarksAndLastCharacter) {
  Open("Mail");
  EXPECT_TRUE(dialog->chkHotkey1->isChecked());
  EXPECT_TRUE(dialog->htkHotkeyS->isEnabled());
  EXPECT_EQ(dialog->htkHotkeyS->ReadableText(), "Ctrl+Alt+Q");
  EXPECT_EQ(dialog->htkHotkeyS->keySequence().toString(QKeySequence::NativeText), "Ctrl+Alt+Q");

  // One key makes the hotkey; modifier presses alone change nothing.
  QTest::keyClick(dialog->htkHotkeyS, Qt::Key_Control, Qt::ControlModifier);
  EXPECT_EQ(dialog->htkHotkeyS->ReadableText(), "Ctrl+Alt+Q");
  // The same chord pressed twice still leaves a one-key sequence: a new key replaces the hotkey
  // instead of extending it.
  QTest::keyClick(dialog->htkHotkeyS, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
  QTest::keyClick(dialog->htkHotkeyS, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(dialog->htkHotkeyS->ReadableText(), "Ctrl+Shift+F5");
  EXPECT_EQ(dialog->htkHotkeyS->keySequence().count(), 1);
  QTest::keyClick(dialog->htkHotkeyS, Qt::Key_Tab);  // moves on, is no hotkey
  EXPECT_EQ(dialog->htkHotkeyS->ReadableText(), "Ctrl+Shift+F5");
  dialog->comOK->click();
  // OK stores the key in the file's own notation, not the readable text the control shows.
  EXPECT_EQ(Reread().FindByName("Mail")->Hotkey, "%&5");

  // A stored key with no readable form shows empty and survives an OK.
  {
    // A second list on the same file writes a stored key the control cannot render; it must get
    // the lock (LockFile(1) returning 1) and release it, or the dialog's later OK would be refused
    // as busy.
    RVTaskList other(file, store.get());
    ASSERT_EQ(other.LockFile(1), 1);
    other.FindByName("Mail")->Hotkey = "%A";
    ASSERT_TRUE(other.SaveToFile().ok());
    other.UnlockFile();
  }
  // Reloads the window's list so the next Open passes the record that holds the new key.
  form->ReloadTaskList();
  Open("Mail");
  EXPECT_EQ(dialog->htkHotkeyS->ReadableText(), "");
  // An untouched control showing nothing still keeps the stored key on OK.
  dialog->comOK->click();
  EXPECT_EQ(Reread().FindByName("Mail")->Hotkey, "%A");

  // A plain Backspace clears it; the empty control stores no hotkey.
  Open("Mail");
  QTest::keyClick(dialog->htkHotkeyS, Qt::Key_Backspace);
  EXPECT_EQ(dialog->htkHotkeyS->ReadableText(), "");
  dialog->comOK->click();
  EXPECT_EQ(Reread().FindByName("Mail")->Hotkey, "");
}

TEST_F(PropertiesForm, UncheckingTheHotkeyKeepsItsText) {
  Open("Mail");
  ShowPage(TfrmProperties::TriggersPage);
  // Unchecking clears only the trigger bit; the key text is still written unchanged.
  dialog->chkHotkey1->click();
  EXPECT_FALSE(dialog->htkHotkeyS->isEnabled());
  dialog->comOK->click();
  const RVTask& mail = *Reread().FindByName("Mail");
  EXPECT_FALSE(mail.HasTrigger(TriggerBits::Hotkey));
  EXPECT_EQ(mail.Hotkey, "%^q");
}

TEST_F(PropertiesForm, LateGroupsUnitsAndOnceAreStoredByTheirCodes) {
  Open("alpha");
  EXPECT_EQ(dialog->division_->checkedButton()->text(), "Seconds");
  EXPECT_EQ(dialog->when_to_run_->checkedButton()->text(), "Don't run the task at all");
  EXPECT_EQ(dialog->rescheduling_->checkedButton()->text(), "Disable the task");
  EXPECT_TRUE(dialog->chkStatus->isChecked());
  // The unit group's button ids are not the stored codes: id 6 is Weeks, yet the file receives 3.
  dialog->division_->button(6)->click();
  ASSERT_EQ(dialog->division_->checkedButton()->text(), "Weeks");
  // This when-to-run choice, together with alpha's kept rescheduling choice, yields the raw flags
  // compared below.
  dialog->when_to_run_->button(2)->click();
  dialog->edtScalar->setText("2");
  // Unchecking the status box makes the inactive task active.
  dialog->chkStatus->click();
  dialog->comOK->click();
  {
    const RVTask& alpha = *Reread().FindByName("alpha");
    EXPECT_EQ(alpha.IntervalType, 3);
    EXPECT_EQ(alpha.Interval, 2);
    EXPECT_EQ(alpha.LateFlags, 36);
    EXPECT_TRUE(alpha.Active);
  }

  Open("Backup");
  // Once writes Frequency 0 but leaves the count and the unit as they were.
  dialog->radOnce->click();
  dialog->comOK->click();
  const RVTask& backup = *Reread().FindByName("Backup");
  EXPECT_EQ(backup.Frequency, 0);
  EXPECT_EQ(backup.Interval, 5);
  EXPECT_EQ(backup.IntervalType, 2);
}

TEST_F(PropertiesForm, EventsAreSetWhenTheTriggersPageShowsAndClearedForTasksWithoutThem) {
  Open("Mail");
  ShowPage(TfrmProperties::TriggersPage);
  ASSERT_TRUE(dialog->lstEvents->isEnabled());
  auto checked = [&] {
    Strings names;
    for (int i = 0; i < dialog->lstEvents->count(); ++i) {
      if (dialog->lstEvents->item(i)->checkState() == Qt::Checked) {
        names.push_back(dialog->lstEvents->item(i)->text().toStdString());
      }
    }
    return names;
  };
  EXPECT_EQ(checked(), (Strings{"Time Change", "Display Change"}));
  // A check made directly survives leaving and reentering the page, because Mail already has the
  // events trigger.
  dialog->lstEvents->item(5)->setCheckState(Qt::Checked);
  ShowPage(TfrmProperties::DetailsPage);
  ShowPage(TfrmProperties::TriggersPage);
  EXPECT_EQ(checked(), (Strings{"Time Change", "Display Change", "Spooler Change"}));
  dialog->comOK->click();
  EXPECT_EQ(Reread().FindByName("Mail")->Events,
            EventBits::TimeChange | EventBits::DisplayChange | EventBits::SpoolerChange);

  // A task without the events trigger: checks made after turning it on are
  // cleared each time the page shows, until OK.
  Open("Backup");
  ShowPage(TfrmProperties::TriggersPage);
  EXPECT_EQ(checked(), Strings{});
  // Turning the trigger on enables the list, but Backup has no stored events, so each show of the
  // page resets the checks.
  dialog->chkWinEvents->click();
  dialog->lstEvents->item(1)->setCheckState(Qt::Checked);
  ShowPage(TfrmProperties::SettingsPage);
  ShowPage(TfrmProperties::TriggersPage);
  EXPECT_EQ(checked(), Strings{});
  // The check made after the last page show is the one OK stores, together with the trigger bit.
  dialog->lstEvents->item(2)->setCheckState(Qt::Checked);
  dialog->comOK->click();
  const RVTask& backup = *Reread().FindByName("Backup");
  EXPECT_EQ(backup.Events, EventBits::DeviceChange);
  EXPECT_TRUE(backup.HasTrigger(TriggerBits::WindowsEvents));
}

TEST_F(PropertiesForm, OkWithoutVisitingTheTriggersPageKeepsTheTasksOwnEvents) {
  Open("Backup");
  ShowPage(TfrmProperties::TriggersPage);
  dialog->chkWinEvents->click();
  dialog->lstEvents->item(4)->setCheckState(Qt::Checked);
  // Cancel leaves Backup's checks in the reused list; OK on Mail without visiting the Triggers
  // page must store Mail's own events, not those checks.
  dialog->comCancel->click();
  Open("Mail");
  dialog->comOK->click();
  EXPECT_EQ(Reread().FindByName("Mail")->Events, EventBits::TimeChange | EventBits::DisplayChange);
}

TEST_F(PropertiesForm, WindowWatcherOffersTheDesktopsTitlesAndNeedsOne) {
  // The desktop offers "Zeta" twice; the combo lists each title once, with "alpha editor" first
  // though added later, and keeps the typed text through the refill.
  desktop.AddWindow("Zeta");
  desktop.AddWindow("alpha editor");
  desktop.AddWindow("Zeta");
  Open("Backup");
  ShowPage(TfrmProperties::TriggersPage);
  dialog->chkWindowAppears->click();
  EXPECT_TRUE(dialog->cboWindows->isEnabled());
  dialog->cboWindows->setEditText("typed");
  dialog->FillWindowTitles();
  ASSERT_EQ(dialog->cboWindows->count(), 2);
  EXPECT_EQ(dialog->cboWindows->itemText(0), "alpha editor");
  EXPECT_EQ(dialog->cboWindows->currentText(), "typed");

  // With the trigger checked, an empty title is refused with a warning and the dialog stays open.
  dialog->cboWindows->setEditText("");
  dialog->comOK->click();
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0].text, "You must select a window title to wait for.");
  EXPECT_EQ(messages.asked[0].caption, "No window selected");
  EXPECT_TRUE(dialog->isVisible());

  dialog->cboWindows->setEditText("Zeta");
  dialog->comOK->click();
  EXPECT_FALSE(dialog->isVisible());
  const RVTask& backup = *Reread().FindByName("Backup");
  EXPECT_EQ(backup.WindowName, "Zeta");
  EXPECT_TRUE(backup.HasTrigger(TriggerBits::WindowAppears));
}

TEST_F(PropertiesForm, NameAndCountAreRefusedBeforeAnythingIsWritten) {
  const std::string before = testing::ReadFile(file);
  Open("Backup");
  dialog->edtTaskName->clear();
  // Leaving an empty name warns at once and OK warns again, giving the two "Need a name" messages.
  dialog->edtTaskNameExit();
  dialog->comOK->click();
  dialog->edtTaskName->setText("Backup");
  // An empty and a zero count are each refused on OK, and leaving the field with "0" warns a third
  // time.
  for (const char* count : {"", "0"}) {
    dialog->edtScalar->setText(count);
    dialog->comOK->click();
  }
  dialog->edtScalarExit();  // "0" on leaving the field
  EXPECT_EQ(MessageCaptions(), (Strings{"Need a name", "Need a name", "Invalid Entry",
                                        "Invalid Entry", "Invalid Entry"}));
  EXPECT_EQ(messages.asked[0].text, "You must give this task a name.");
  EXPECT_EQ(messages.asked[2].text, "This value must be greater than zero.");
  EXPECT_TRUE(dialog->isVisible());
  // The refusals end with the Frequency page showing, and nothing refused reaches the file.
  EXPECT_EQ(dialog->pgcProperties->currentIndex(), TfrmProperties::FrequencyPage);
  EXPECT_EQ(testing::ReadFile(file), before);

  // Leaving a good name shows it in the caption.
  dialog->edtTaskName->setText("Nightly");
  dialog->edtTaskNameExit();
  EXPECT_EQ(dialog->windowTitle(), "Task Properties - Nightly");
  EXPECT_EQ(dialog->lblTaskName->text(), "Nightly");
}

TEST_F(PropertiesForm, PreviousAndNextMoveThroughTheRowsDroppingEdits) {
  // The window's row order, which Previous and Next follow, not the order the tasks were written.
  ASSERT_EQ(Captions(), (Strings{"Mail", "Backup", "alpha"}));
  Open("Mail");
  EXPECT_FALSE(dialog->comPrevious->isEnabled());
  EXPECT_TRUE(dialog->comNext->isEnabled());
  dialog->edtTaskName->setText("Edited");
  // Next discards the typed name, refills from the next row's record and moves the selection
  // along.
  dialog->comNext->click();
  EXPECT_EQ(SelectedCaption(), "Backup");
  EXPECT_EQ(dialog->edtTaskName->text(), "Backup");
  EXPECT_TRUE(dialog->comPrevious->isEnabled());
  dialog->comNext->click();
  EXPECT_EQ(dialog->edtTaskName->text(), "alpha");
  EXPECT_FALSE(dialog->comNext->isEnabled());
  dialog->comPrevious->click();
  dialog->comPrevious->click();
  EXPECT_EQ(dialog->edtTaskName->text(), "Mail");
  dialog->comCancel->click();
  EXPECT_FALSE(dialog->isVisible());
  // Nothing was written: the edited name is absent and Mail keeps file index 1.
  EXPECT_EQ(Reread().IndexOfName("Edited"), -1);
  EXPECT_EQ(Reread().IndexOfName("Mail"), 1);
}

TEST_F(PropertiesForm, RenameLeavesTheRenamedRowSelected) {
  Open("alpha");
  dialog->edtTaskName->setText("Zulu");
  dialog->comOK->click();
  // After renaming alpha to Zulu the window moves it to the top and keeps it selected, while the
  // file keeps it at index 2.
  EXPECT_EQ(Captions(), (Strings{"Zulu", "Mail", "Backup"}));
  EXPECT_EQ(SelectedCaption(), "Zulu");
  EXPECT_EQ(Reread().Item(2)->TaskName, "Zulu");
}

TEST_F(PropertiesForm, TaskDeletedMeanwhileIsReportedMissingAndNothingIsSaved) {
  Open("Backup");
  {
    // Another list removes Backup between Open and OK, so the dialog's original name no longer
    // finds a record.
    RVTaskList other(file, store.get());
    ASSERT_EQ(other.LockFile(1), 1);
    other.Remove(other.FindByName("Backup").get());
    ASSERT_TRUE(other.SaveToFile().ok());
    other.UnlockFile();
  }
  const std::string after_delete = testing::ReadFile(file);
  dialog->edtTaskName->setText("Backup again");
  // OK warns that the task is missing, closes the dialog, writes nothing and refreshes the
  // window's rows.
  dialog->comOK->click();
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0].text,
            "New properties could not be saved because the task can no longer be referenced.");
  EXPECT_EQ(messages.asked[0].caption, "Task Missing!");
  EXPECT_EQ(messages.asked[0].icon, MessageIcon::Warning);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(testing::ReadFile(file), after_delete);
  EXPECT_EQ(Captions(), (Strings{"Mail", "alpha"}));
  // The store's locked flag is 0 again after the failed OK.
  EXPECT_EQ(
      store->ReadInteger(Hive::CurrentUser, store_keys::kIpc, store_keys::kFileLocked).value_or(-1),
      0);
}

TEST_F(PropertiesForm, BusyLockKeepsTheDialogOpenWithTheValues) {
  Open("Backup");
  dialog->edtTaskName->setText("Renamed");
  // Setting the locked flag in the store directly makes the dialog's lock attempt fail.
  ASSERT_TRUE(store->WriteInteger(Hive::CurrentUser, store_keys::kIpc, store_keys::kFileLocked, 1));
  const std::string before = testing::ReadFile(file);
  dialog->comOK->click();
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0].caption, "Task File Busy");
  // The dialog stays open with the typed name, so the same OK succeeds once the flag is cleared.
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->edtTaskName->text(), "Renamed");
  EXPECT_EQ(testing::ReadFile(file), before);

  ASSERT_TRUE(store->WriteInteger(Hive::CurrentUser, store_keys::kIpc, store_keys::kFileLocked, 0));
  dialog->comOK->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_GE(Reread().IndexOfName("Renamed"), 0);
}

TEST_F(PropertiesForm, StepBuilderEditsTheStepsAndTheDisabledSteps) {
  steps_editor.steps = {"PAUSE: 2 seconds", "PAUSE: 3 seconds", "BEGINLOOP: "};
  steps_editor.disabled = {"0", "2"};
  Open("Backup");
  // The fake editor records the task name it is given and hands back its own steps and disabled
  // list.
  dialog->comEditTask->click();
  EXPECT_EQ(steps_editor.seen_name, "Backup");
  EXPECT_EQ(dialog->edtMacroView->toPlainText(), "PAUSE: 2 seconds\nPAUSE: 3 seconds\nBEGINLOOP: ");
  // Until OK the list's record is as the file has it.
  EXPECT_EQ(form->Tasks().FindByName("Backup")->StepCount, 2);
  dialog->comOK->click();
  const RVTask& backup = *Reread().FindByName("Backup");
  EXPECT_EQ(backup.Steps, steps_editor.steps);
  EXPECT_EQ(backup.StepCount, 3);
  EXPECT_EQ(backup.DisabledSteps, (Strings{"0", "2"}));
  EXPECT_EQ(backup.DisabledStepCount, 2);

  // An editor that cannot open produces the step editor error message.
  steps_editor.open = false;
  Open("Backup");
  dialog->comEditTask->click();
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0].text, "Could not open the step editor!");
  EXPECT_EQ(messages.asked[0].caption, "Step editor error!");
}

TEST_F(PropertiesForm, WithoutAStepBuilderEditIsDisabled) {
  // Without a step editor the Edit button is disabled.
  MakeDialog(nullptr);
  Open("Backup");
  EXPECT_FALSE(dialog->comEditTask->isEnabled());
}

TEST_F(PropertiesForm, DetailsAreLinesAndClearAllEmptiesThem) {
  Open("Backup");
  // The trailing newline adds no empty detail, while the blank middle line is kept.
  dialog->edtDetails->setPlainText("one\n\nthree\n");
  dialog->comOK->click();
  EXPECT_EQ(Reread().FindByName("Backup")->Details, (Strings{"one", "", "three"}));
  Open("Backup");
  // Clear All followed by OK stores no details at all.
  dialog->comClear->click();
  dialog->comOK->click();
  EXPECT_EQ(Reread().FindByName("Backup")->DetailCount, 0);
}

// "Mail" sends two bodies; "alpha" sends a pasted copy of the second.
struct PropertiesMailBodies : PropertiesForm {
  std::string own = dir + "body-own";
  std::string shared = dir + "body-shared";

  // Writes both body files along with the tasks so the test can watch which ones are deleted.
  void WriteTasks(RVTaskList& list) override {
    PropertiesForm::WriteTasks(list);
    RVTask& mail = *list.FindByName("Mail");
    mail.Steps = {testing::MailStep(own), testing::MailStep(shared)};
    mail.StepCount = 2;
    RVTask& alpha = *list.FindByName("alpha");
    alpha.Steps = {testing::MailStep(shared)};
    alpha.StepCount = 1;
    testing::WriteFile(own, "mine\r\n");
    testing::WriteFile(shared, "ours\r\n");
  }
};

TEST_F(PropertiesMailBodies, RemovedStepsLoseTheirBodiesOnlyOnceOkSavedTheFile) {
  steps_editor.steps = {"PAUSE: 1 seconds"};
  // The fake editor reports both bodies as removed and leaves Mail a single pause step.
  steps_editor.removed_mail_files = {own, shared};

  // Cancel, and Next to another task, drop the removal with the other edits.
  Open("Mail");
  dialog->comEditTask->click();
  // Cancel drops the removal together with the edited steps.
  dialog->comCancel->click();
  Open("Mail");
  dialog->comEditTask->click();
  // Next drops it too; the OK that follows saves Backup only, so Mail keeps 2 steps and both files
  // stay.
  dialog->comNext->click();
  ASSERT_EQ(dialog->edtTaskName->text(), "Backup");
  dialog->comOK->click();
  EXPECT_EQ(Reread().FindByName("Mail")->StepCount, 2);
  EXPECT_TRUE(std::filesystem::exists(own));
  EXPECT_TRUE(std::filesystem::exists(shared));

  // A busy file saves and deletes nothing; the OK that saves deletes the
  // body no task names any more and keeps the one "alpha" still sends.
  Open("Mail");
  dialog->comEditTask->click();
  ASSERT_TRUE(store->WriteInteger(Hive::CurrentUser, store_keys::kIpc, store_keys::kFileLocked, 1));
  // While the file is busy, OK saves nothing and deletes no body.
  dialog->comOK->click();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_TRUE(std::filesystem::exists(own));
  ASSERT_TRUE(store->WriteInteger(Hive::CurrentUser, store_keys::kIpc, store_keys::kFileLocked, 0));
  // The saving OK deletes the own body but keeps the shared one, which alpha still names.
  dialog->comOK->click();
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(Reread().FindByName("Mail")->Steps, Strings{"PAUSE: 1 seconds"});
  EXPECT_FALSE(std::filesystem::exists(own));
  EXPECT_TRUE(std::filesystem::exists(shared));
}

}  // namespace
}  // namespace rv
