/*
 * Tests the step builder form by wiring fakes for the message box, DDE client, program starter and
 * clipboard, plus a scripted parameter editor, into StepBuilderServices. The form's modal loop is
 * replaced by a callback that runs each test's actions while the form is open. Edit loads the
 * task's steps and disabled indexes, opens the form through EditTaskSteps and checks that the
 * actions closed it. Each test then reads the outcome from the task, from the lines passed to the
 * store callback and from the call logs of the fakes.
 */
#include "settings/step_builder_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <deque>
#include <filesystem>

#include "common/preferences.h"
#include "common/task.h"
#include "platform/fake_dde_client.h"
#include "platform/fake_message_box.h"
#include "platform/qt/testing/test_application.h"
#include "platform/registry.h"
#include "platform/testing/test_home.h"
#include "settings/program_starter.h"
#include "settings/step_parameter_editor.h"
#include "settings/text_clipboard.h"

namespace rv {
namespace {

// Answers from a script: tree entries with a page, lines that can be
// edited, and the lines the user "types" one RunEditor after another.
class ScriptedEditor final : public StepParameterEditor {
 public:
  // Logs the request, then answers false for "General" and "FTP", so these two act as categories
  // and RunEditor is never called for them.
  bool PrepareNewStep(const std::string& display_name) override {
    calls.push_back("new " + display_name);
    return display_name != "General" && display_name != "FTP";
  }
  // Rejects any line with the prefix "OS: ", so the fixed system commands are not opened in the
  // editor.
  bool PrepareExistingStep(const std::string& line) override {
    calls.push_back("existing " + line);
    // rfind starting at position 0 can only match at the start, so this is a prefix test.
    return line.rfind("OS: ", 0) != 0;
  }
  // Hands out the scripted lines in order; once the queue is empty it returns an empty string,
  // which the form treats as a cancelled edit.
  std::string RunEditor() override {
    calls.push_back("run");
    if (results.empty()) return {};
    std::string line = results.front();
    results.pop_front();
    return line;
  }
  // Lines the user "types", consumed from the front; tests fill it before calling Edit.
  std::deque<std::string> results;
  // Every call in order, as "new <name>", "existing <line>" or "run", so tests can check which
  // steps went through the editor.
  std::vector<std::string> calls;
};

struct StepBuilderDialog : ::testing::Test {
  QApplication& app = testing::TestApplication();
  // Used both for the registry file and as the program directory, so the launcher and
  // script-editor paths the tests expect start with it.
  std::string dir = testing::MakeTempDir();
  // Dereferences the result directly, so the fixture assumes the registry opens.
  std::unique_ptr<Registry> store = *Registry::Open(dir + "registry.db");
  RVPreferences prefs{store.get()};
  FakeMessageBox messages;
  dde::FakeClient dde;
  FakeProgramStarter starter;
  FakeTextClipboard clipboard;
  ScriptedEditor editor;
  // Set by Edit before each open and called by run_modal, so it holds the actions for the dialog
  // that is currently open.
  std::function<void()> inside;
  std::unique_ptr<TfrmStepBuilder> form;
  RVTask task;
  // One entry per call of the store callback, so its size counts how many times OK, Apply or a Yes
  // answer stored the steps.
  std::vector<std::vector<std::string>> stored;

  void SetUp() override {
    StepBuilderServices services;
    services.messages = &messages;
    services.dde = &dde;
    services.starter = &starter;
    services.prefs = &prefs;
    services.editor = &editor;
    services.clipboard = &clipboard;
    services.program_directory = dir;
    // With this hook EditTaskSteps returns as soon as the actions finish, so every action block
    // must close the form itself; Edit checks this.
    services.run_modal = [this](TfrmStepBuilder&) { inside(); };
    form = std::make_unique<TfrmStepBuilder>(std::move(services));
    // The name shows up in the save question, as in "Save changes made to Backup ?".
    task.TaskName = "Backup";
  }

  // Keeps StepCount and DisabledStepCount equal to the sizes of their vectors; disabled holds
  // zero-based row indexes as strings.
  void Edit(std::vector<std::string> steps, std::function<void()> actions,
            std::vector<std::string> disabled = {}) {
    task.Steps = steps;
    task.StepCount = static_cast<int32_t>(steps.size());
    task.DisabledStepCount = static_cast<int32_t>(disabled.size());
    task.DisabledSteps = std::move(disabled);
    inside = std::move(actions);
    // The store callback only records the lines; the tests read the task's own fields separately.
    EXPECT_TRUE(form->EditTaskSteps(
        task, [this](const std::vector<std::string>& lines) { stored.push_back(lines); }));
    EXPECT_FALSE(form->IsOpen());
  }

  std::vector<std::string> ListTexts() const {
    std::vector<std::string> texts;
    for (int i = 0; i < form->lstSteps->count(); ++i)
      texts.push_back(form->lstSteps->item(i)->text().toStdString());
    return texts;
  }
  // A checked row is an enabled step: with disabled {"1"}, three steps read as {true, false,
  // true}.
  std::vector<bool> ListChecks() const {
    std::vector<bool> checks;
    for (int i = 0; i < form->lstSteps->count(); ++i)
      checks.push_back(form->lstSteps->item(i)->checkState() == Qt::Checked);
    return checks;
  }
  // Picks a tree entry and presses the button that adds it to the step list, as a user would.
  void AddFromTree(const std::string& entry) {
    form->SelectCommand(entry);
    form->comToRightClick();
  }
};

TEST_F(StepBuilderDialog, OkStoresStepsDisabledStepsAndTheStepView) {
  prefs.SBLeft = 40;
  prefs.SBTop = 30;
  prefs.SBWidth = 600;
  prefs.SBHeight = 400;
  // Disabled index "1" leaves the second row unchecked when the form opens.
  Edit({"PAUSE: 1 seconds", "FOCUS: Report", "NOPE"},
       [&] {
         EXPECT_TRUE(form->IsOpen());
         EXPECT_EQ(ListTexts(),
                   (std::vector<std::string>{"PAUSE: 1 seconds", "FOCUS: Report", "NOPE"}));
         EXPECT_EQ(ListChecks(), (std::vector<bool>{true, false, true}));
         EXPECT_FALSE(form->comApply->isEnabled());
         EXPECT_EQ(form->comTest->text(), "&Test Task");
         // The stored size is 600 x 400, so the list is 400 - 105 = 295 high and Apply sits at
         // (600 - 92, 400 - 57) = (508, 343).
         EXPECT_EQ(form->size(), QSize(600, 400));
         EXPECT_EQ(form->lstSteps->height(), 400 - 105);
         EXPECT_EQ(form->comApply->geometry().topLeft(), QPoint(600 - 92, 400 - 57));

         // Check marks are no change for Apply but OK stores them.
         form->lstSteps->item(0)->setCheckState(Qt::Unchecked);
         form->lstSteps->item(1)->setCheckState(Qt::Checked);
         form->lstSteps->item(2)->setCheckState(Qt::Unchecked);
         // Toggling check marks alone leaves Apply disabled.
         EXPECT_FALSE(form->comApply->isEnabled());
         form->resize(300, 200);
         // A request for 300 x 200 ends up at 482 x 328, which acts as the form's smallest size.
         EXPECT_EQ(form->size(), QSize(482, 328));
         form->comOKClick();
       },
       {"1"});
  EXPECT_EQ(task.Steps, (std::vector<std::string>{"PAUSE: 1 seconds", "FOCUS: Report", "NOPE"}));
  EXPECT_EQ(task.StepCount, 3);
  // Rows 0 and 2 were unchecked when OK was pressed, so their indexes become the disabled list.
  EXPECT_EQ(task.DisabledSteps, (std::vector<std::string>{"0", "2"}));
  EXPECT_EQ(task.DisabledStepCount, 2);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0], task.Steps);
  // Only the size is written back; Left and Top keep 40 and 30.
  EXPECT_EQ(prefs.SBWidth, 482);
  EXPECT_EQ(prefs.SBHeight, 328);
  EXPECT_EQ(prefs.SBLeft, 40);
  EXPECT_EQ(prefs.SBTop, 30);
}

TEST_F(StepBuilderDialog, CancelAsksOnlyAfterChangesAndNoLeavesTheTaskAsItWas) {
  const std::vector<std::string> before = {"A: 1", "B: 2"};
  // No change: Cancel closes without a question.
  Edit(before, [&] { form->comCancelClick(); });
  EXPECT_TRUE(messages.asked.empty());

  // Answers Cancel to the question raised by Esc and No to the one raised by the Cancel button.
  messages.Script({MessageButton::Cancel, MessageButton::No});
  Edit(before,
       [&] {
         AddFromTree("Reboot");
         form->lstSteps->item(0)->setCheckState(Qt::Unchecked);
         EXPECT_TRUE(form->comApply->isEnabled());
         QTest::keyClick(form.get(), Qt::Key_Escape);  // Esc is Cancel
         // The first answer, Cancel, keeps the dialog open.
         EXPECT_TRUE(form->IsOpen());
         form->comCancelClick();
       },
       {"1"});
  ASSERT_EQ(messages.asked.size(), 2u);
  EXPECT_EQ(messages.asked[0].text, "Save changes made to Backup ?");
  EXPECT_EQ(messages.asked[0].caption, "Save Changes?");
  EXPECT_EQ(messages.asked[0].icon, MessageIcon::Question);
  EXPECT_EQ(
      messages.asked[0].buttons,
      (std::vector<MessageButton>{MessageButton::Yes, MessageButton::No, MessageButton::Cancel}));
  EXPECT_EQ(task.Steps, before);
  // The answer No drops the unchecked row 0 as well, so the disabled list stays {"1"}.
  EXPECT_EQ(task.DisabledSteps, (std::vector<std::string>{"1"}));
  EXPECT_TRUE(stored.empty());

  // Yes stores; the close box never asks and stores nothing.
  messages.Script({MessageButton::Yes});
  Edit(before, [&] {
    AddFromTree("Logout");
    form->comCancelClick();
  });
  // Logout has a fixed line, so it is appended as "OS: Logout" after the existing steps.
  EXPECT_EQ(task.Steps, (std::vector<std::string>{"A: 1", "B: 2", "OS: Logout"}));
  ASSERT_EQ(stored.size(), 1u);
  Edit(before, [&] {
    AddFromTree("Logout");
    form->close();
  });
  EXPECT_EQ(task.Steps, before);
  // Closing with the close box added no question, so the count stays at the three asked before.
  EXPECT_EQ(messages.asked.size(), 3u);
}

TEST_F(StepBuilderDialog, ApplyStoresAndWaitsForTheNextChange) {
  Edit({"A: 1"}, [&] {
    AddFromTree("Quit Runvane");
    form->comApplyClick();
    EXPECT_FALSE(form->comApply->isEnabled());
    // Apply writes the task while the dialog stays open.
    EXPECT_EQ(task.Steps, (std::vector<std::string>{"A: 1", "OS: Shutdown Runvane"}));
    form->SelectRows({1});
    form->comUpClick();
    EXPECT_TRUE(form->comApply->isEnabled());
    form->comApplyClick();
    form->comCancelClick();
  });
  EXPECT_TRUE(messages.asked.empty());
  EXPECT_EQ(task.Steps, (std::vector<std::string>{"OS: Shutdown Runvane", "A: 1"}));
  // Apply ran twice and Cancel found no pending change, so nothing was asked.
  EXPECT_EQ(stored.size(), 2u);
}

TEST_F(StepBuilderDialog, AddAndEditGoThroughTheEditor) {
  editor.results = {"PAUSE: 5 seconds", "ENDLOOP: 3", "FOCUS: New", ""};
  Edit({"A: 1", "B: 2", "C: 3"}, [&] {
    AddFromTree("General");  // a category: nothing is run
    // Selecting rows 1 and 2 makes the next added step go in before row 1.
    form->SelectRows({1, 2});
    AddFromTree("Pause");
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"A: 1", "PAUSE: 5 seconds", "B: 2", "C: 3"}));
    EXPECT_EQ(form->lstSteps->item(1)->icon().cacheKey() != 0, true);
    form->SelectRows({});
    AddFromTree("Loop");
    // With no selection the loop wraps the whole list: BEGINLOOP goes first and the editor's
    // "ENDLOOP: 3" goes last.
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"BEGINLOOP: \"\"", "A: 1", "PAUSE: 5 seconds",
                                                     "B: 2", "C: 3", "ENDLOOP: 3"}));

    // Edit keeps the row's check mark; a cancelled editor changes nothing.
    form->lstSteps->item(3)->setCheckState(Qt::Unchecked);
    form->SelectRows({3});
    form->lstStepsDblClick();
    EXPECT_EQ(ListTexts()[3], "FOCUS: New");
    EXPECT_FALSE(ListChecks()[3]);
    // The queue now yields "", so this second edit is cancelled and the row stays as it was.
    form->lstStepsDblClick();
    EXPECT_EQ(ListTexts()[3], "FOCUS: New");
    form->comOKClick();
  });
  EXPECT_EQ(editor.calls,
            (std::vector<std::string>{"new General", "new Pause", "run", "new Loop", "run",
                                      "existing B: 2", "run", "existing FOCUS: New", "run"}));
  // The edited row is still unchecked, so index 3 is stored as disabled.
  EXPECT_EQ(task.DisabledSteps, (std::vector<std::string>{"3"}));
}

TEST_F(StepBuilderDialog, KeysAndPopupCopyCutPasteAndRemove) {
  Edit({"A: 1", "B: 2", "C: 3"}, [&] {
    // With nothing selected and an empty clipboard, every menu item is disabled.
    form->popStepsPopup();
    EXPECT_FALSE(form->mnuCopy->isEnabled());
    EXPECT_FALSE(form->mnuCut->isEnabled());
    EXPECT_FALSE(form->mnuPaste->isEnabled());
    EXPECT_FALSE(form->mnuEditScript->isEnabled());

    form->SelectRows({0, 2});
    QTest::keyClick(form->lstSteps, Qt::Key_C, Qt::ControlModifier);
    // Only selected rows are copied, in list order, each ending with CR LF.
    EXPECT_EQ(clipboard.text, "A: 1\r\nC: 3\r\n");
    form->popStepsPopup();
    EXPECT_TRUE(form->mnuCopy->isEnabled());
    EXPECT_TRUE(form->mnuPaste->isEnabled());

    form->SelectRows({1});
    QTest::keyClick(form->lstSteps, Qt::Key_V, Qt::ControlModifier);
    // Pasting with row 1 selected inserts both lines before it, and the new rows come in checked.
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"A: 1", "A: 1", "C: 3", "B: 2", "C: 3"}));
    EXPECT_EQ(ListChecks(), (std::vector<bool>(5, true)));

    form->SelectRows({3});
    QTest::keyClick(form->lstSteps, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(clipboard.text, "B: 2\r\n");
    form->SelectRows({0, 1});
    QTest::keyClick(form->lstSteps, Qt::Key_Delete);
    // After the cut the list is A, A, C, C; deleting rows 0 and 1 leaves the two C rows.
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"C: 3", "C: 3"}));

    // Remove All asks with No as the default; No keeps, Yes clears.
    form->comEraseAllClick();
    EXPECT_EQ(ListTexts().size(), 2u);
    messages.Script({MessageButton::Yes});
    form->comEraseAllClick();
    EXPECT_TRUE(ListTexts().empty());
    // The list is empty, so no question is asked and the count stays at two.
    form->comEraseAllClick();
    form->comOKClick();
  });
  ASSERT_EQ(messages.asked.size(), 2u);
  EXPECT_EQ(messages.asked[0].text, "Are you sure you want to destroy all the steps?");
  EXPECT_EQ(messages.asked[0].caption, "Remove all steps?");
  EXPECT_EQ(messages.asked[0].DefaultButton(), MessageButton::No);
  EXPECT_TRUE(task.Steps.empty());
}

TEST_F(StepBuilderDialog, StoredRemovalsHandTheirMailBodiesToTheCaller) {
  // The sixth parameter of the SMTP line names this body file.
  const std::string body = dir + "20260101101010126";
  testing::WriteFile(body, "Hello\r\n");
  const std::string smtp = "SMTP: \"m\",\"a@x\",\"b@x\",\"\",\"Hi\",\"" + body + "\"";
  const std::vector<std::string> steps = {smtp, "A: 1"};

  // Removed, then cancelled: the task keeps its step, nothing is handed over.
  messages.Script({MessageButton::No});
  Edit(steps, [&] {
    form->SelectRows({0});
    form->comDeleteStepClick();
    form->comCancelClick();
  });
  EXPECT_EQ(task.Steps, steps);
  // Cancel dropped the removal, so no file name is handed over.
  EXPECT_TRUE(form->TakeRemovedMailFiles().empty());

  // Cut and pasted back keeps it; removed and stored hands it over. The task
  // file still names it until the caller saves, so the file stays.
  Edit(steps, [&] {
    form->SelectRows({0});
    QTest::keyClick(form->lstSteps, Qt::Key_X, Qt::ControlModifier);
    form->SelectRows({0});
    QTest::keyClick(form->lstSteps, Qt::Key_V, Qt::ControlModifier);
    // Pasting the cut line back means it is no longer removed.
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{smtp, "A: 1"}));
    form->comApplyClick();
    form->SelectRows({0});
    form->comDeleteStepClick();
    form->comOKClick();
  });
  EXPECT_EQ(task.Steps, (std::vector<std::string>{"A: 1"}));
  EXPECT_TRUE(std::filesystem::exists(body));
  EXPECT_EQ(form->TakeRemovedMailFiles(), std::vector<std::string>{body});
  // TakeRemovedMailFiles empties its list, so the second call returns nothing.
  EXPECT_TRUE(form->TakeRemovedMailFiles().empty());
}

TEST_F(StepBuilderDialog, TestSendsTheChosenLinesToTheLauncher) {
  Edit({"A: 1", "B: 2", "C: 3"},
       [&] {
         // No row is selected and every row is unchecked, so nothing is sent.
         form->comTestClick();
         EXPECT_TRUE(dde.commands().empty());  // every row unchecked
         form->SelectRows({2, 0});
         // The caption follows the selection: two rows give "Steps" and one row gives "Step".
         EXPECT_EQ(form->comTest->text(), "&Test Steps");
         form->comTestClick();
         form->SelectRows({1});
         EXPECT_EQ(form->comTest->text(), "&Test Step");
         form->comTestClick();
         form->comCancelClick();
       },
       {"0", "1", "2"});
  const std::vector<dde::Command> sent = dde.commands();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].service, "Runvane");
  EXPECT_EQ(sent[0].topic, "System");
  // Selected rows go in list order, not in the order they were selected, and unchecked rows are
  // sent too.
  EXPECT_EQ(sent[0].text, "PLAYSTEPS: A: 1\r\nC: 3\r\n");
  EXPECT_EQ(sent[0].wait, dde::Wait::Yes);
  // The service program is the program directory plus "runvane".
  EXPECT_EQ(sent[0].service_application, dir + "runvane");
  EXPECT_EQ(sent[1].text, "PLAYSTEPS: B: 2\r\n");
  EXPECT_EQ(task.Steps, (std::vector<std::string>{"A: 1", "B: 2", "C: 3"}));
}

TEST_F(StepBuilderDialog, OkWithBrokenLoopsStaysOpenAndStoresNothing) {
  Edit({"BEGINLOOP: \"\"", "BEGINLOOP: \"\"", "ENDLOOP: 2", "ENDLOOP: 3"}, [&] {
    form->comOKClick();
    EXPECT_TRUE(form->IsOpen());
    // OK refused the mismatched loops, so only the close box can end the dialog, and it stores
    // nothing.
    form->close();
  });
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0].caption, "Nested Loop Detected");
  EXPECT_TRUE(stored.empty());
}

TEST_F(StepBuilderDialog, EditScriptStartsTheScriptEditorWithThePath) {
  Edit({"SCRIPT: \"/home/u/my script.bas\"", "A: 1"}, [&] {
    form->SelectRows({0});
    form->popStepsPopup();
    EXPECT_TRUE(form->mnuEditScript->isEnabled());
    form->mnuEditScript->trigger();
    form->comCancelClick();
  });
  ASSERT_EQ(starter.calls.size(), 1u);
  // The script path is passed without its quotes, as one argument to rvide in the program
  // directory.
  EXPECT_EQ(starter.calls[0], (FakeProgramStarter::Call{dir + "rvide", {"/home/u/my script.bas"}}));
}

TEST_F(StepBuilderDialog, TreeShowsTheCategoriesAndTheInsertKeyAdds) {
  Edit({}, [&] {
    QStringList top;
    for (int i = 0; i < form->trvCommands->topLevelItemCount(); ++i)
      top << form->trvCommands->topLevelItem(i)->text(0);
    EXPECT_EQ(top, (QStringList{"General", "Internet", "System", "File I/O", "BASIC Scripting",
                                "Flow Control", "Recorder"}));
    form->SelectCommand("FTP Logout");
    QTest::keyClick(form->trvCommands, Qt::Key_Insert);
    // FTP Logout has a fixed line, so Insert on the tree adds it without the editor.
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"FTPLOGOUT: \"Current\""}));
    form->comOKClick();
  });
  EXPECT_EQ(task.Steps, (std::vector<std::string>{"FTPLOGOUT: \"Current\""}));
}

}  // namespace
}  // namespace rv
