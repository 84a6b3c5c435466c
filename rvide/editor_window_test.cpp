/*
 * Drives an EditorWindow through its public methods, with a fake message box, a fake shell, a
 * registry file in a temporary directory and file dialogs that answer whatever next_open and
 * next_save hold. Each test acts as the user would (typing, saving, opening, running, asking for
 * help) and then reads the editor, the output pane, the status bar, the title, the files on disk
 * and the recent-file list. Answers for the message box are queued with messages.Script before the
 * call that asks for them.
 */
#include "rvide/editor_window.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <filesystem>

#include "platform/fake_message_box.h"
#include "platform/fake_shell.h"
#include "platform/qt/testing/test_application.h"
#include "platform/registry.h"
#include "platform/testing/test_home.h"
#include "rvide/code_editor.h"
#include "rvide/recent_files.h"

namespace rv::ide {
namespace {

using testing::ReadFile;
using testing::WriteFile;

// gtest makes a new fixture for each test, so every test gets its own directory, registry file and
// saved scripts. dir carries a trailing separator, as dir + "registry.db" shows.
struct Editor : ::testing::Test {
  QApplication& app = testing::TestApplication();
  std::string dir = testing::MakeTempDir();
  std::unique_ptr<Registry> store = *Registry::Open(dir + "registry.db");
  FakeMessageBox messages;
  FakeShell shell;
  // These are what the fake file dialogs return; left unset, they act like a cancelled dialog.
  std::optional<std::string> next_open, next_save;

  EditorServices Services() {
    EditorServices services;
    services.store = store.get();
    services.messages = &messages;
    services.shell = &shell;
    // The lambdas capture this, so setting next_save after the window is built still changes what
    // the next save dialog returns.
    services.choose_open = [this](const std::string&) { return next_open; };
    services.choose_save = [this](const std::string&) { return next_save; };
    services.rvbasic = RVBASIC_PROGRAM;
    services.help_directory = dir + "help/";
    return services;
  }
};

TEST_F(Editor, CheckGoesToTheLineOfTheFirstProblem) {
  EditorWindow window(Services());
  window.Editor()->setPlainText("Sub Main\n  Print 1\n\n  Nope 2\n  Print 3\nEnd Sub\n");
  window.Editor()->GoToLine(1);
  EXPECT_FALSE(window.Check());
  EXPECT_EQ(window.Editor()->CurrentLine(), 4);
  EXPECT_EQ(window.Editor()->MarkedLine(), 4);
  EXPECT_TRUE(window.OutputPane()->toPlainText().startsWith("Untitled:4: "))
      << window.OutputPane()->toPlainText().toStdString();
  EXPECT_TRUE(window.statusBar()->currentMessage().startsWith("Line 4: "));

  // Typing clears the mark; a good script checks clean.
  window.Editor()->setPlainText("Sub Main\n  Print 1\nEnd Sub\n");
  EXPECT_EQ(window.Editor()->MarkedLine(), 0);
  EXPECT_TRUE(window.Check());
  EXPECT_EQ(window.statusBar()->currentMessage(), "No problems found.");
}

TEST_F(Editor, SaveAsAndOpenRoundTripKeepsTextLineEndsAndRecentFiles) {
  // The non-ASCII bytes check that the text is written back byte for byte.
  const std::string text = "Sub Main\n  Print \"caf\xc3\xa9\"\nEnd Sub\n";
  {
    EditorWindow window(Services());
    window.Editor()->setPlainText(QString::fromUtf8(text.c_str()));
    next_save = dir + "first";  // the extension is added
    ASSERT_TRUE(window.Save());
    EXPECT_EQ(window.FileName(), dir + "first.bas");
    EXPECT_EQ(ReadFile(dir + "first.bas"), text);
    EXPECT_FALSE(window.isWindowModified());
    // [*] is Qt's placeholder for the modified mark; windowTitle() returns it even while it is
    // hidden.
    EXPECT_EQ(window.windowTitle(), "first.bas[*] - Runvane Script Editor");
  }
  // A file with CR LF line ends keeps them.
  WriteFile(dir + "dos.bas", "Sub Main\r\n  Print 1\r\nEnd Sub\r\n");
  EditorWindow window(Services());
  ASSERT_TRUE(window.OpenFile(dir + "dos.bas"));
  // The editor holds LF line ends; CR LF is remembered only for writing.
  EXPECT_EQ(window.Editor()->toPlainText(), "Sub Main\n  Print 1\nEnd Sub\n");
  window.Editor()->moveCursor(QTextCursor::End);
  window.Editor()->insertPlainText("' done\n");
  // next_save still names first, so the CR LF text arriving in dos.bas proves that Save used the
  // open file's name without the dialog.
  ASSERT_TRUE(window.Save());
  // The appended line also gets CR LF, so the choice applies to every line, not only to those read
  // in.
  EXPECT_EQ(ReadFile(dir + "dos.bas"), "Sub Main\r\n  Print 1\r\nEnd Sub\r\n' done\r\n");

  EXPECT_EQ(RecentFiles(*store).List(),
            (std::vector<std::string>{dir + "dos.bas", dir + "first.bas"}));
  // The menu is filled only when it is about to show, so the signal is emitted by hand; the second
  // action is the older file, first.bas.
  emit window.RecentMenu()->aboutToShow();
  ASSERT_EQ(window.RecentMenu()->actions().size(), 2);
  window.RecentMenu()->actions()[1]->trigger();
  EXPECT_EQ(window.FileName(), dir + "first.bas");
  // Switching files asked nothing, because the edit to dos.bas had been saved.
  EXPECT_TRUE(messages.asked.empty());
}

TEST_F(Editor, ANewScriptGivenANameIsSavedThereWithoutAsking) {
  EditorWindow window(Services());
  window.NewScript(dir + "new.bas");
  window.Editor()->insertPlainText("Print 1");
  ASSERT_TRUE(window.Save());
  EXPECT_TRUE(ReadFile(dir + "new.bas").starts_with("Sub Main\n    Print 1\nEnd Sub\n"))
      << ReadFile(dir + "new.bas");
  EXPECT_EQ(window.windowTitle(), "new.bas[*] - Runvane Script Editor");
}

TEST_F(Editor, UnsavedChangesAreAskedAboutAndCancelKeepsThem) {
  WriteFile(dir + "other.bas", "Sub Main\nEnd Sub\n");
  EditorWindow window(Services());
  window.Editor()->selectAll();
  // setPlainText would leave the document unmodified, so the text is inserted over a selection to
  // leave unsaved changes.
  window.Editor()->insertPlainText("Sub Main\n  Print 9\nEnd Sub\n");  // as if typed
  // The single queued answer, Cancel, goes to the save question, so OpenFile returns false and the
  // typed text stays.
  messages.Script({MessageButton::Cancel});
  EXPECT_FALSE(window.OpenFile(dir + "other.bas"));
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0].text,
            "The script Untitled has changed. Do you want to save the changes?");
  EXPECT_TRUE(window.Editor()->toPlainText().contains("Print 9"));

  // A file that cannot be read says which and why.
  messages.Script({MessageButton::No});
  EXPECT_FALSE(window.OpenFile(dir + "missing.bas"));
  EXPECT_NE(messages.asked.back().text.find(dir + "missing.bas cannot be opened"),
            std::string::npos);
}

TEST_F(Editor, RunShowsWhatRvbasicPrintedAndGoesToTheErrorLine) {
  EditorWindow window(Services());
  window.Editor()->setPlainText(
      "Sub Main\n  Print \"hello from the script\"\n  Dim n\n  n = 1 / 0\nEnd Sub\n");
  next_save = dir + "run.bas";
  std::optional<int> status;
  QObject::connect(&window, &EditorWindow::runFinished, [&](int s) { status = s; });
  window.Run();
  // Run saves first through the save dialog; if nothing is running and no status has arrived, the
  // count of messages hints at which step refused.
  ASSERT_TRUE(window.Running() || status) << messages.asked.size();
  // qWaitFor runs the event loop, which the process signals need, for up to 60 seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return status.has_value(); }, 60000));
  EXPECT_EQ(status, 1);
  const QString output = window.OutputPane()->toPlainText();
  EXPECT_TRUE(output.contains("hello from the script")) << output.toStdString();
  EXPECT_TRUE(output.contains(QString::fromStdString(dir + "run.bas:4: "))) << output.toStdString();
  EXPECT_EQ(window.Editor()->MarkedLine(), 4);
  EXPECT_EQ(window.statusBar()->currentMessage(), "The script ended with an error.");
}

// A topic maps to help_directory + topic + ".html"; the shell is asked only when that file exists,
// and otherwise a message names the full path.
TEST_F(Editor, HelpTopicsOpenThroughTheShellAndAMissingOneIsNamed) {
  std::filesystem::create_directories(dir + "help");
  WriteFile(dir + "help/Scripting.html", "<html></html>");
  EditorWindow window(Services());
  window.OpenHelp("Scripting");
  ASSERT_EQ(shell.requests().size(), 1u);
  EXPECT_EQ(shell.requests()[0].file, dir + "help/Scripting.html");
  window.OpenHelp("Nowhere");
  EXPECT_EQ(shell.requests().size(), 1u);
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0].text,
            "The help topic " + dir + "help/Nowhere.html is not installed.");
}

}  // namespace
}  // namespace rv::ide
