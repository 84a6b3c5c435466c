/*
 * Drives the add-task wizard through its buttons, using the dialogs test fixture, a manual clock
 * and a fake step editor. The tests check the page order, the refusals, the summary labels, the
 * saved task and the reset after each close. The fixture seeds one active task named Existing, so
 * that name clashes and shared mail bodies can be tested. show_modal is replaced so that
 * Execute(true) returns with the dialog shown, which lets each test keep clicking.
 */
#include "settings/add_task_wizard_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <filesystem>

#include "common/store_keys.h"
#include "settings/hotkey_edit.h"
#include "settings/task_dialogs_test_fixture.h"

namespace rv {
namespace {

using Strings = std::vector<std::string>;
using P = WizardPage;

struct AddTaskWizard : testing::TaskDialogsFixture {
  // A fixed manual clock makes the first-launch date and time and their summary texts predictable;
  // the summary shows 9:15:30 AM from it, with the milliseconds dropped. Tests move the clock with
  // Set.
  ManualClock clock{EncodeDateTime({{2026, 12, 14}, {9, 15, 30, 250}})};
  std::unique_ptr<TfrmAddTaskWizard> wizard;

  // Seeds the task file with one active task named Existing, which the duplicate-name test
  // collides with.
  void WriteTasks(RVTaskList& list) override {
    auto existing = list.Add();
    existing->TaskName = "Existing";
    existing->Active = true;
  }
  // Builds the wizard with the given step editor, or none, and the fixture's clock. Replacing
  // show_modal keeps Execute(true) from blocking, so the test gets control back with the dialog
  // shown.
  void Open(TaskStepsEditor* editor) {
    TaskDialogServices services = DialogServices(editor);
    services.clock = &clock;
    wizard = std::make_unique<TfrmAddTaskWizard>(*window, services);
    wizard->show_modal = [this] { wizard->show(); };
    wizard->Execute(true);
    ASSERT_TRUE(wizard->isVisible());
  }
  // Next until the wizard reaches `last` (or stops moving); the pages seen.
  std::vector<P> NextUntil(P last) {
    // A click that leaves the page unchanged means the page's check refused it. Stopping there
    // keeps the loop finite, and the returned list then ends on the page that refused.
    std::vector<P> seen{wizard->CurrentPage()};
    while (wizard->CurrentPage() != last) {
      wizard->comNext->click();
      if (wizard->CurrentPage() == seen.back()) break;
      seen.push_back(wizard->CurrentPage());
    }
    return seen;
  }
};

// Each case checks the forward path from Triggers to Summary, then checks that Back retraces it
// exactly in reverse. Cancel and Execute between cases rely on the reset in done, so every case
// starts on Name with both triggers cleared.
TEST_F(AddTaskWizard, PagesFollowTheScheduleAndEventTriggersBothWays) {
  const struct {
    bool scheduled;
    bool events;
    std::vector<P> pages;
  } cases[] = {
      {false, false, {P::Name, P::Triggers, P::Steps, P::Summary}},
      {true,
       false,
       {P::Name, P::Triggers, P::Schedule, P::FirstLaunch, P::LateTasks, P::Steps, P::Summary}},
      {true,
       true,
       {P::Name, P::Triggers, P::Schedule, P::FirstLaunch, P::LateTasks, P::Events, P::Steps,
        P::Summary}},
  };
  Open(&steps_editor);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scheduled " << c.scheduled << ", events " << c.events);
    wizard->edtTaskName->setText("New");
    wizard->comNext->click();
    ASSERT_EQ(wizard->CurrentPage(), P::Triggers);
    EXPECT_TRUE(wizard->comBack->isEnabled());
    // click rather than setChecked, so the handlers run as they would for a user.
    if (c.scheduled) wizard->chkScheduled->click();
    if (c.events) wizard->chkWinEvents->click();
    EXPECT_EQ(NextUntil(P::Summary), std::vector<P>(c.pages.begin() + 1, c.pages.end()));
    EXPECT_EQ(wizard->comNext->text(), "&Finish");
    std::vector<P> back{wizard->CurrentPage()};
    while (wizard->CurrentPage() != P::Name) {
      wizard->comBack->click();
      back.push_back(wizard->CurrentPage());
    }
    EXPECT_EQ(back, std::vector<P>(c.pages.rbegin(), c.pages.rend()));
    EXPECT_FALSE(wizard->comBack->isEnabled());
    EXPECT_EQ(wizard->comNext->text(), "&Next ->");
    wizard->comCancel->click();
    EXPECT_FALSE(wizard->isVisible());
    wizard->Execute(true);
  }
  EXPECT_TRUE(messages.asked.empty());
}

// Each refusal adds one message and leaves the page unchanged. Back is refused too from Triggers
// and Schedule. That gives two No window selected captions, and three Invalid Entry captions: the
// empty and zero counts through Next, then the zero count through Back.
TEST_F(AddTaskWizard, EachPageRefusesWhatItCannotTake) {
  Open(&steps_editor);
  wizard->comNext->click();
  wizard->edtTaskName->setText("New");
  wizard->comNext->click();
  wizard->chkWindowAppears->click();
  wizard->cboWindows->setEditText("");
  wizard->comNext->click();
  EXPECT_EQ(wizard->CurrentPage(), P::Triggers);
  wizard->comBack->click();
  EXPECT_EQ(wizard->CurrentPage(), P::Triggers);
  wizard->chkWindowAppears->click();
  wizard->chkScheduled->click();
  wizard->comNext->click();
  ASSERT_EQ(wizard->CurrentPage(), P::Schedule);
  wizard->radEvery->click();
  // The empty text passes the digits validator, so CountCheck itself has to refuse it.
  for (const char* count : {"", "0"}) {
    wizard->edtScalar->setText(count);
    wizard->comNext->click();
    EXPECT_EQ(wizard->CurrentPage(), P::Schedule);
  }
  wizard->comBack->click();
  EXPECT_EQ(wizard->CurrentPage(), P::Schedule);
  EXPECT_EQ(MessageCaptions(),
            (Strings{"Missing Taskname", "No window selected", "No window selected",
                     "Invalid Entry", "Invalid Entry", "Invalid Entry"}));
  EXPECT_EQ(messages.asked[0].text, "You must enter a name for the task before continuing.");
  EXPECT_EQ(messages.asked[1].text, "You must select a window title to wait for.");
  EXPECT_EQ(messages.asked[3].text, "This value must be greater than zero.");
}

// With no trigger the summary reads NONE and N/A. The second run checks Scheduled, Windows Events
// and Hotkey, picks the days unit with the default count of 1, and checks two events.
TEST_F(AddTaskWizard, SummaryShowsNoneOrTheScheduleAndTriggers) {
  Open(&steps_editor);
  wizard->edtTaskName->setText("Plain");
  NextUntil(P::Summary);
  EXPECT_EQ(wizard->lblSummaryName->text(), "Plain");
  EXPECT_EQ(wizard->lblSummaryTriggers->text(), "NONE");
  EXPECT_EQ(wizard->lblSummaryFrequency->text(), "N/A");
  EXPECT_EQ(wizard->lblSummaryFirstDate->text(), "N/A");
  EXPECT_EQ(wizard->lblSummaryEvents[0]->text(), "N/A");

  wizard->comCancel->click();
  wizard->Execute(true);
  wizard->edtTaskName->setText("Daily");
  wizard->comNext->click();
  wizard->chkScheduled->click();
  wizard->chkWinEvents->click();
  wizard->chkHotkey1->click();
  wizard->comNext->click();
  wizard->radEvery->click();
  wizard->division_->button(3)->click();  // "Days"
  NextUntil(P::Events);
  wizard->lstEvents->setCurrentRow(0);
  EXPECT_EQ(wizard->lblDescription->text(),
            "This event fires when a change occurs to the system clock.");
  wizard->lstEvents->setCurrentRow(5);
  EXPECT_TRUE(wizard->lblDescription->text().startsWith("This event fires when a document"));
  // Rows 0 and 4 become the first two filled event labels, and the third label stays N/A.
  wizard->lstEvents->item(0)->setCheckState(Qt::Checked);
  wizard->lstEvents->item(4)->setCheckState(Qt::Checked);
  NextUntil(P::Summary);
  EXPECT_EQ(wizard->lblSummaryFrequency->text(), "Every day");
  EXPECT_EQ(wizard->lblSummaryFirstDate->text(), "12/14/2026");
  EXPECT_EQ(wizard->lblSummaryFirstTime->text(), "9:15:30 AM");
  // Opened later, it starts from the time it is opened.
  wizard->comCancel->click();
  clock.Set(EncodeDateTime({{2026, 12, 15}, {18, 0, 0, 0}}));
  wizard->Execute(false);
  EXPECT_EQ(wizard->dtpFirstDate->date(), QDate(2026, 12, 15));
  EXPECT_EQ(wizard->dtpFirstTime->time(), QTime(18, 0, 0));
  // Reset does not touch the summary labels, so they still show the texts built before the cancel.
  EXPECT_EQ(wizard->lblSummaryTriggers->text(), "Scheduled, Windows Events, Hotkey");
  EXPECT_EQ(wizard->lblSummaryEvents[0]->text(), "Time change");
  EXPECT_EQ(wizard->lblSummaryEvents[1]->text(), "Palette change");
  EXPECT_EQ(wizard->lblSummaryEvents[2]->text(), "N/A");
}

// Makes one pass through every page, then checks each field of the task as read back from the
// file, the settings change flag, the new list row and the wizard's reset state.
TEST_F(AddTaskWizard, FinishAppendsTheTaskWithEveryPageAndResets) {
  steps_editor.steps = {"PAUSE: 1 seconds", "BEGINLOOP: "};
  steps_editor.disabled = {"1"};
  Open(&steps_editor);
  wizard->edtTaskName->setText("Weekend backup");
  wizard->memDetails->setPlainText("to the NAS\nand back");
  wizard->comNext->click();
  wizard->chkScheduled->click();
  wizard->chkHotkey1->click();
  // Checking Hotkey shows a default of Alt+A, which the saved task stores as ^a.
  EXPECT_EQ(wizard->htkHotkey->ReadableText(), "Alt+A");
  wizard->chkWindowAppears->click();
  wizard->cboWindows->setEditText("Editor");
  wizard->comNext->click();
  wizard->radEvery->click();
  // The units default to Hours once Every is chosen. Button 5 selects Weekends, which is saved as
  // IntervalType 5 with Interval 2.
  EXPECT_EQ(wizard->division_->checkedButton()->text(), "Hours");
  wizard->edtScalar->setText("2");
  wizard->division_->button(5)->click();
  ASSERT_EQ(wizard->division_->checkedButton()->text(), "Weekends");
  wizard->comNext->click();
  wizard->dtpFirstDate->setDate(QDate(2026, 12, 19));
  wizard->dtpFirstTime->setTime(QTime(8, 0, 0));
  wizard->comNext->click();
  // Late-task buttons 2 and 1 give the Prompt and FromRunMoment late flags.
  wizard->when_to_run_->button(2)->click();
  wizard->rescheduling_->button(1)->click();
  wizard->comNext->click();
  ASSERT_EQ(wizard->CurrentPage(), P::Steps);
  // The fake editor sees the name typed on the first page and supplies the steps and the
  // disabled-step list checked below.
  wizard->comCreateMacro->click();
  EXPECT_EQ(steps_editor.seen_name, "Weekend backup");
  NextUntil(P::Summary);
  wizard->comNext->click();  // Finish

  EXPECT_FALSE(wizard->isVisible());
  EXPECT_TRUE(messages.asked.empty());
  // The new task is appended after Existing, so it is item 1.
  RVTaskList& file_tasks = Reread();
  ASSERT_EQ(file_tasks.Count(), 2);
  const RVTask& task = *file_tasks.Item(1);
  EXPECT_EQ(task.TaskName, "Weekend backup");
  EXPECT_TRUE(task.Active);
  EXPECT_EQ(task.Frequency, 1);
  EXPECT_EQ(task.IntervalType, 5);
  EXPECT_EQ(task.Interval, 2);
  EXPECT_EQ(task.LaunchDateTime, EncodeDateTime({{2026, 12, 19}, {8, 0, 0, 0}}));
  EXPECT_EQ(task.LateFlags, LateRule::Prompt | LateRule::FromRunMoment);
  EXPECT_EQ(task.TaskTriggers,
            TriggerBits::Scheduled | TriggerBits::Hotkey | TriggerBits::WindowAppears);
  EXPECT_EQ(task.Hotkey, "^a");
  EXPECT_EQ(task.WindowName, "Editor");
  EXPECT_EQ(task.Steps, steps_editor.steps);
  EXPECT_EQ(task.DisabledSteps, Strings{"1"});
  EXPECT_EQ(task.Details, (Strings{"to the NAS", "and back"}));
  EXPECT_TRUE(form->Preferences().GetChangeFlag(ChangeFlag::SettingsChange));
  EXPECT_GE(form->ViewModel().IndexOfCaption("Weekend backup"), 0);

  // Back to the first page with nothing of the last task left.
  EXPECT_EQ(wizard->CurrentPage(), P::Name);
  EXPECT_EQ(wizard->edtTaskName->text(), "");
  EXPECT_EQ(wizard->memDetails->toPlainText(), "");
  EXPECT_TRUE(wizard->radOnce->isChecked());
  EXPECT_FALSE(wizard->chkScheduled->isChecked());
  EXPECT_FALSE(wizard->htkHotkey->isEnabled());
  EXPECT_EQ(wizard->Pending().StepCount, 0);
  EXPECT_EQ(wizard->Pending().Hotkey, "");
  EXPECT_EQ(wizard->Pending().WindowName, "");
}

// Finish with a name that is taken keeps the dialog open on Name without writing anything. It also
// keeps the pending steps, so Finish after a rename saves them.
TEST_F(AddTaskWizard, DuplicateNameGoesBackToTheFirstPageKeepingTheSteps) {
  steps_editor.steps = {"PAUSE: 1 seconds"};
  Open(&steps_editor);
  wizard->edtTaskName->setText("Existing");
  NextUntil(P::Steps);
  wizard->comCreateMacro->click();
  NextUntil(P::Summary);
  wizard->comNext->click();
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0].text, "A task with this name already exists.");
  EXPECT_EQ(messages.asked[0].caption, "Duplicate Taskname");
  EXPECT_EQ(messages.asked[0].icon, MessageIcon::Error);
  EXPECT_TRUE(wizard->isVisible());
  EXPECT_EQ(wizard->CurrentPage(), P::Name);
  EXPECT_FALSE(wizard->comBack->isEnabled());
  EXPECT_EQ(wizard->comNext->text(), "&Next ->");
  EXPECT_EQ(wizard->Pending().Steps, steps_editor.steps);
  EXPECT_EQ(Reread().Count(), 1);

  wizard->edtTaskName->setText("Fresh");
  NextUntil(P::Summary);
  wizard->comNext->click();
  EXPECT_FALSE(wizard->isVisible());
  ASSERT_EQ(Reread().Count(), 2);
  EXPECT_EQ(Reread().FindByName("Fresh")->Steps, steps_editor.steps);
}

// Setting the lock flag in the store makes Append fail to get its lock. The file bytes stay as
// they were and the wizard stays on Summary; once the flag is cleared, a second Finish saves.
TEST_F(AddTaskWizard, BusyLockOnFinishKeepsTheWizardAndWritesNothing) {
  Open(&steps_editor);
  wizard->edtTaskName->setText("Later");
  NextUntil(P::Summary);
  ASSERT_TRUE(store->WriteInteger(Hive::CurrentUser, store_keys::kIpc, store_keys::kFileLocked, 1));
  const std::string before = testing::ReadFile(file);
  wizard->comNext->click();
  EXPECT_EQ(MessageCaptions(), Strings{"Task File Busy"});
  EXPECT_TRUE(wizard->isVisible());
  EXPECT_EQ(wizard->CurrentPage(), P::Summary);
  EXPECT_EQ(testing::ReadFile(file), before);
  ASSERT_TRUE(store->WriteInteger(Hive::CurrentUser, store_keys::kIpc, store_keys::kFileLocked, 0));
  wizard->comNext->click();
  EXPECT_FALSE(wizard->isVisible());
  EXPECT_GE(Reread().IndexOfName("Later"), 0);
}

// Without an editor the button is disabled. With an editor that does not open, calling the handler
// directly warns.
TEST_F(AddTaskWizard, CreateStepsNeedsAStepBuilder) {
  Open(nullptr);
  EXPECT_FALSE(wizard->comCreateMacro->isEnabled());
  wizard->comCancel->click();
  steps_editor.open = false;
  Open(&steps_editor);
  wizard->comCreateMacroClick();
  EXPECT_EQ(MessageCaptions(), Strings{"Step editor error!"});
}

// Checking Window Appears enables the combo and fills it with the fake desktop's titles; the
// expected first item follows the order the service returns them in.
TEST_F(AddTaskWizard, WindowWatcherFillsItsListWhenChecked) {
  desktop.AddWindow("Mail - Inbox");
  desktop.AddWindow("editor");
  Open(&steps_editor);
  EXPECT_FALSE(wizard->cboWindows->isEnabled());
  wizard->chkWindowAppears->click();
  EXPECT_TRUE(wizard->cboWindows->isEnabled());
  ASSERT_EQ(wizard->cboWindows->count(), 2);
  EXPECT_EQ(wizard->cboWindows->itemText(0), "editor");
}

// "Existing" sends a body that a removed step of the new task names too.
struct AddTaskWizardMailBodies : AddTaskWizard {
  // own is named only by the removed step; shared is also named by the mail step of Existing.
  std::string own = dir + "body-own";
  std::string shared = dir + "body-shared";

  // Writes both bodies to disk and gives Existing a mail step that names the shared one.
  void WriteTasks(RVTaskList& list) override {
    AddTaskWizard::WriteTasks(list);
    RVTask& existing = *list.FindByName("Existing");
    existing.Steps = {testing::MailStep(shared)};
    existing.StepCount = 1;
    testing::WriteFile(own, "mine\r\n");
    testing::WriteFile(shared, "ours\r\n");
  }
  // From the first page to the summary, creating the steps on the way.
  void ToSummary(const std::string& name, bool create_steps) {
    // create_steps decides whether the fake editor runs and reports its removed bodies.
    wizard->edtTaskName->setText(QString::fromStdString(name));
    NextUntil(P::Steps);
    if (create_steps) wizard->comCreateMacro->click();
    NextUntil(P::Summary);
  }
};

// Bodies removed in a cancelled run are forgotten, so a later Finish without steps deletes
// nothing. When Finish saves a task whose step editing removed them, only the body that no task
// names is deleted.
TEST_F(AddTaskWizardMailBodies, RemovedStepsLoseTheirBodiesOnlyOnceFinishSavedTheTask) {
  steps_editor.steps = {"PAUSE: 1 seconds"};
  steps_editor.removed_mail_files = {own, shared};
  Open(&steps_editor);
  ToSummary("Dropped", true);
  wizard->comCancel->click();
  // The cancelled removal is forgotten: the next task's Finish keeps it.
  wizard->Execute(true);
  ToSummary("Plain", false);
  wizard->comNext->click();
  ASSERT_FALSE(wizard->isVisible());
  EXPECT_TRUE(std::filesystem::exists(own));
  EXPECT_TRUE(std::filesystem::exists(shared));

  wizard->Execute(true);
  // The Mailer run reports own and shared as removed; DeleteUnnamed deletes own and keeps shared,
  // which Existing still names.
  ToSummary("Mailer", true);
  wizard->comNext->click();
  ASSERT_FALSE(wizard->isVisible());
  EXPECT_EQ(Reread().FindByName("Mailer")->Steps, Strings{"PAUSE: 1 seconds"});
  EXPECT_FALSE(std::filesystem::exists(own));
  EXPECT_TRUE(std::filesystem::exists(shared));
}

}  // namespace
}  // namespace rv
