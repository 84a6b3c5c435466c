/*
 * Tests the step-parameters editor by driving its widgets directly, with every outside service
 * replaced by a fake held in the fixture. Each test prepares a page with PrepareNewStep or
 * PrepareExistingStep, fills controls, and runs the editor through Ok. The injected run_modal
 * calls the test's answer instead of entering a modal loop, and RunEditor gives back the step
 * line, or an empty string when the dialog was not accepted. Messages, file dialogs, started
 * programs, sounds and journal calls are then read back from the fakes. The form keeps field
 * values between preparations within one test, so the order of calls matters.
 */
#include "settings/parameters_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <functional>

#include "common/clock.h"
#include "common/step_reading.h"
#include "platform/desktop/fake_desktop.h"
#include "platform/desktop/virtual_key.h"
#include "platform/fake_journal_control.h"
#include "platform/fake_message_box.h"
#include "platform/fake_sound.h"
#include "platform/manual_dispatcher.h"
#include "platform/network/fake_dial_up.h"
#include "platform/qt/testing/test_application.h"
#include "platform/testing/test_home.h"
#include "settings/directory_dialog.h"
#include "settings/fake_file_dialogs.h"
#include "settings/program_starter.h"
#include "settings/radio_items.h"
#include "settings/record_mouse_form.h"
#include "settings/step_line_writer.h"

namespace rv {
namespace {

using enum PageId;
using Strings = std::vector<std::string>;

// Converts to std::string so gtest can compare and print widget text directly.
std::string S(const QString& text) {
  return text.toStdString();
}

// Keeps the combo's order, so tests can check sorting and the removal of duplicates as well as
// membership.
Strings Items(const QComboBox* combo) {
  Strings items;
  for (int i = 0; i < combo->count(); ++i)
    items.push_back(S(combo->itemText(i)));
  return items;
}

// The editor with every service faked. Running it hands the dialog to
// `answer` instead of entering a modal loop.
struct ParametersForm : ::testing::Test {
  // A QApplication must exist before any widget is built; taking it first keeps that order for the
  // fixture members below.
  QApplication& app = testing::TestApplication();
  // Serves as the program, data and help base; the tests append names directly to it, so it is
  // expected to end with a separator.
  std::string dir = testing::MakeTempDir();
  FakeMessageBox messages;
  FakeFileDialogs dialogs;
  FakeDirectoryDialog directories;
  FakeProgramStarter starter;
  FakeDesktop desktop;
  FakeDialUp dial_up;
  FakeSound sound;
  FakeJournalControl journal;
  ManualDispatcher main_thread;
  // A fixed manual time keeps the generated mail body file names predictable; only
  // AdvanceMilliseconds moves it.
  ManualClock clock{EncodeDateTime({{2026, 12, 13}, {10, 30, 5, 7}})};
  // Deliberately unsorted, so the task combo's sorted order is something the form has to produce.
  Strings tasks{"Nightly", "Backup", "Mail"};
  // Stands in for the user while a dialog is "modal"; when it is empty, run_modal returns the
  // dialog's result untouched.
  std::function<void(QDialog&)> answer;
  // Declared last, so it is destroyed before the fakes whose addresses it holds.
  std::unique_ptr<TfrmParameters> form;

  // Builds a fresh form for each test, with every service pointer aimed at this fixture's fakes.
  void SetUp() override {
    ParametersServices services;
    services.messages = &messages;
    services.dialogs = &dialogs;
    services.directories = &directories;
    services.starter = &starter;
    services.desktop = &desktop;
    services.dial_up = &dial_up;
    services.sound = &sound;
    services.journal = &journal;
    services.main_thread = &main_thread;
    services.clock = &clock;
    // Reads `tasks` at call time rather than copying it now, so a test can change the list after
    // SetUp and the form still sees the change.
    services.task_names = [this] { return tasks; };
    services.program_directory = dir;
    services.help_directory = dir + "help/";
    services.data_directory = dir;
    // Replaces the modal loop: the answer acts on the dialog synchronously, and the dialog's own
    // result decides whether RunEditor treats it as accepted.
    services.run_modal = [this](QDialog& dialog) {
      if (answer) answer(dialog);
      return dialog.result();
    };
    // The services are moved in whole; the pointers they hold stay valid because the fakes outlive
    // the form.
    form = std::make_unique<TfrmParameters>(std::move(services));
  }

  // Runs the editor, fills it and presses OK; the line it returns.
  std::string Ok(const std::function<void(TfrmParameters&)>& fill = {}) {
    // Captures `fill` by reference, which holds only because RunEditor calls run_modal before Ok
    // returns.
    answer = [&](QDialog&) {
      if (fill) fill(*form);
      // If a check fails, the dialog stays unaccepted, so RunEditor returns an empty line and the
      // message fake records the reason.
      form->comOKClick();
    };
    return form->RunEditor();
  }
  // Uses EXPECT rather than ASSERT so that a refused entry is reported and the test still goes on
  // to run the editor.
  std::string NewStep(const std::string& entry, const std::function<void(TfrmParameters&)>& fill) {
    EXPECT_TRUE(form->PrepareNewStep(entry)) << entry;
    return Ok(fill);
  }
  // Keeps only the texts; the captions and icons are checked directly on `messages.asked` where
  // they matter.
  Strings MessageTexts() const {
    Strings texts;
    for (const MessageRequest& request : messages.asked)
      texts.push_back(request.text);
    return texts;
  }
};

// ---- Every page: fill its controls, OK, load the line back, read it.

struct PageRow {
  // An entry that contains a colon is treated as an existing step line and loaded; any other entry
  // is a menu name for a new step.
  std::string entry;  // or the line that opens the page
  // Runs inside the editor before OK, so it sees the page exactly as preparation left it.
  std::function<void(TfrmParameters&)> fill;
  std::string line;
};

// Lists one row per page, with two for the wait page, and its order matters. The FTP Quick
// Retrieve row sets no password or log file, yet its expected line carries the values from the
// Quick Send row before it. The port 21 in the Quick Send line also comes from the field's
// default.
std::vector<PageRow> PageRows() {
  return {
      {"Start an application",
       [](auto& f) {
         f.edtCommandLine->setText("C:\\app.exe");
         // Radio item 2 appears as the third field of the START line.
         f.rdgWindowState->Item(2)->click();
       },
       R"(START: "C:\app.exe","",2,"")"},
      {"DDE Command",
       [](auto& f) {
         f.edtDDEName->setText("Runvane");
         f.edtDDETopic->setText("System");
         f.edtDDEItem->setText("LAUNCH: Backup");
       },
       R"(DDE: "Runvane","System","LAUNCH: Backup",0)"},
      {"Run a BASIC script", [](auto& f) { f.edtBASIC->setText("/s/a.bas"); },
       R"(SCRIPT: "/s/a.bas")"},
      {"Play a sound",
       [](auto& f) {
         f.edtSound->setText("/s/ding.wav");
         f.chkWaitForSound->setChecked(false);
       },
       R"(SOUND: "/s/ding.wav",0)"},
      {"Pause",
       [](auto& f) {
         f.edtScalar->setText("500");
         // Index 2 of the division list is written out as the word "milliseconds".
         f.cboDivision->setCurrentIndex(2);
       },
       "PAUSE: 500 milliseconds"},
      {"Focus a window", [](auto& f) { f.cboWindows->setEditText("Report, final"); },
       "FOCUS: Report, final"},
      {R"(OS: Login,"x","y","z")",
       [](auto& f) {
         f.edtUsername->setText("bob");
         f.edtPassword->setText("pw");
         f.edtDomain->setText("WORK");
       },
       R"(OS: Login,"bob","pw","WORK")"},
      {"Send keystrokes",
       [](auto& f) {
         // Unchecking insert-pause writes 0 as the first SEND field, while the pause field keeps
         // its "50" default.
         f.chkInsertPause->setChecked(false);
         f.edtKeystrokes->setText("abc");
       },
       R"(SEND: 0,"50",abc)"},
      {"Wait for a window",
       [](auto& f) {
         f.cboWaitWindow->setEditText("Untitled - Notepad");
         f.edtHowLong->setText("2");
         f.cboUnits->setCurrentIndex(1);
         f.edtCheckInterval->setText("5");
         f.rdgAction->Item(2)->click();
       },
       R"(WAIT: "Untitled - Notepad",2,1,5,2,"")"},
      {"Wait for a window",
       [](auto& f) {
         f.cboWaitWindow->setEditText("Inbox");
         f.edtHowLong->setText("30");
         f.edtCheckInterval->setText("3");
         // Action 0 is the only action that enables the task combo, so it has to be chosen before
         // a task is picked.
         f.rdgAction->Item(0)->click();
         f.cboTaskToStart->setCurrentIndex(f.cboTaskToStart->findText("Mail"));
       },
       R"(WAIT: "Inbox",30,0,3,0,"Mail")"},
      {"Dial-up",
       [](auto& f) {
         // Relies on the test setting `dial_up.known` before the rows run.
         f.cboDialups->setCurrentIndex(f.cboDialups->findText("Office VPN"));
         f.rdoDisconnect->click();
       },
       R"(INTERNET: "Office VPN",0)"},
      {"Record events", [](auto& f) { f.edtRFilename->setText("/r/m.dat"); },
       R"(RECORD: "/r/m.dat")"},
      {"Open a document", [](auto& f) { f.edtCommandLine->setText("/d/a.txt"); },
       R"(OPEN: "/d/a.txt")"},
      {"Print a document", [](auto& f) { f.edtCommandLine->setText("/d/a.txt"); },
       R"(PRINT: "/d/a.txt")"},
      {"Message",
       [](auto& f) {
         f.edtMessage->setText("Hello, world");
         f.chkWaitForAck->setChecked(true);
       },
       R"(MESSAGE: "Hello, world",1)"},
      {"Reminder",
       [](auto& f) {
         f.edtReminder->setText("Call Bob");
         f.edtRewaitFor->setText("10");
       },
       R"(REMINDER: "Call Bob",10)"},
      {"Check for mail",
       [](auto& f) {
         f.edtServer->setText("mail.example.org");
         f.edtPOPUsername->setText("bob");
         f.edtPOPPassword->setText("pw");
         f.rdgWaitingMail->Item(0)->click();
         f.rdgNoWaitingMail->Item(1)->click();
       },
       R"(POP: "mail.example.org","bob","pw",0,1)"},
      {"Copy a file",
       [](auto& f) {
         f.edtSourceFile->setText("/a/*.txt");
         f.edtDestFile->setText("/b/");
       },
       R"(COPY: "/a/*.txt","/b/")"},
      {"Rename a file",
       [](auto& f) {
         f.edtSourceFile->setText("/a/x");
         f.edtDestFile->setText("/a/y");
       },
       R"(RENAME: "/a/x","/a/y")"},
      {"Move a file",
       [](auto& f) {
         f.edtSourceFile->setText("/a/x");
         f.edtDestFile->setText("/c/");
       },
       R"(MOVE: "/a/x","/c/")"},
      {"FTP Quick Send",
       [](auto& f) {
         f.edtFTPHost->setText("ftp.example.org");
         f.edtFTPUsername->setText("bob");
         f.edtFTPPassword->setText("pw");
         f.edtLocal->setText("/l/f");
         f.edtRemote->setText("/r/f");
         f.edtFTPLogFile->setText("/l/ftp.log");
         f.chkOverwrite->setChecked(false);
       },
       R"(FTPUPLOAD: "ftp.example.org","bob","pw",21,"/l/f","/r/f","/l/ftp.log",0)"},
      {"FTP Quick Retrieve",
       [](auto& f) {
         f.edtFTPHost->setText("ftp.example.org");
         f.edtFTPUsername->setText("bob");
         f.edtFTPPort->setText("2121");
         f.edtLocal->setText("/l/g");
         f.edtRemote->setText("/r/g");
       },
       R"(FTPDOWNLOAD: "ftp.example.org","bob","pw",2121,"/l/g","/r/g","/l/ftp.log",0)"},
      {"Delete a file", [](auto& f) { f.edtSourceFile->setText("/t/*.bak"); },
       R"(DELETE: "/t/*.bak")"},
      {"Create a directory", [](auto& f) { f.edtSourceFile->setText("/t/new"); },
       R"(MAKEDIR: "/t/new")"},
      {"Remove a directory", [](auto& f) { f.edtSourceFile->setText("/t/old"); },
       R"(REMDIR: "/t/old")"},
      {"FTP Rename",
       [](auto& f) {
         f.edtFTPSource->setText("a.txt");
         f.edtFTPDest->setText("b.txt");
       },
       R"(FTPRENAME: "a.txt","b.txt")"},
      {"FTP Delete", [](auto& f) { f.edtFTPSource->setText("/pub/old.txt"); },
       R"(FTPDELETE: "/pub/old.txt")"},
      {"FTP Make Directory", [](auto& f) { f.edtFTPSource->setText("/pub/new"); },
       R"(FTPMAKEDIR: "/pub/new")"},
      {"FTP Remove Directory", [](auto& f) { f.edtFTPSource->setText("/pub/gone"); },
       R"(FTPREMDIR: "/pub/gone")"},
      {"FTP Login",
       [](auto& f) {
         f.edtLoginHost->setText("ftp.example.org");
         // The username is never set, so the expected line shows the login page's default user and
         // its final flag.
         f.edtLoginPassword->setText("me@example.org");
       },
       R"(FTPLOGIN: "ftp.example.org","anonymous","me@example.org",21,"",1)"},
      {"FTP Upload",
       [](auto& f) {
         f.edtFTPSource->setText("/l/a.zip");
         f.edtFTPDest->setText("/r/a.zip");
         f.rdoTransferType->Item(2)->click();
       },
       R"(FTPUPLOADEX: "/l/a.zip","/r/a.zip",2)"},
      {"FTP Download",
       [](auto& f) {
         f.edtFTPSource->setText("/r/readme");
         f.edtFTPDest->setText("/l/readme");
         f.rdoTransferType->Item(1)->click();
       },
       R"(FTPDNLOADEX: "/r/readme","/l/readme",1)"},
      {"FTP Change Directory", [](auto& f) { f.edtDirectory->setText("/pub"); },
       R"(FTPCD: "/pub")"},
      {"Change directory", [](auto& f) { f.edtDirectory->setText("/tmp"); }, R"(CD: "/tmp")"},
      {"Comment", [](auto& f) { f.edtComment->setText("Back up, then mail"); },
       R"(REM: "Back up, then mail")"},
      {"Loop", [](auto& f) { f.edtLoop->setText("3"); }, "ENDLOOP: 3"},
  };
}

// For each page, the test runs the same cycle and checks three things. The written line must match
// the row. Reloading it must restore the same written values. The reloaded values must confirm to
// the identical line. Finally the run-time reader must accept the line without error.
TEST_F(ParametersForm, EveryPageWritesItsLineAndLoadsItBackAsTheRunReadsIt) {
  // The empty entry is there to show that blank phone-book names are dropped before the combo is
  // filled.
  dial_up.known = {"Office VPN", "", "Home"};
  std::set<PageId> covered;
  for (const PageRow& row : PageRows()) {
    SCOPED_TRACE(row.line);
    // Tells existing lines from menu entries by the colon, as the `entry` field describes.
    const bool opened = row.entry.find(':') != std::string::npos
                            ? form->PrepareExistingStep(row.entry)
                            : form->PrepareNewStep(row.entry);
    ASSERT_TRUE(opened);
    const PageId page = form->CurrentPageId();
    ParameterFields filled;
    const std::string line = Ok([&](TfrmParameters& f) {
      row.fill(f);
      // Captures the fields after the fill and before OK, so the comparison reflects what the user
      // entered rather than what OK may normalise.
      filled = f.Fields();
    });
    EXPECT_EQ(line, row.line);
    EXPECT_EQ(MessageTexts(), Strings{});

    // Another page in between, so nothing is left over from the filling.
    ASSERT_TRUE(form->PrepareNewStep("Copy a file"));
    ASSERT_TRUE(form->PrepareExistingStep(line));
    EXPECT_EQ(form->CurrentPageId(), page);
    // Compares only the values the page writes into its line, since other fields on a shared panel
    // can legitimately differ.
    EXPECT_EQ(WrittenValues(page, form->Fields()), WrittenValues(page, filled));
    // Loaded and confirmed again, the line stays the same.
    EXPECT_EQ(Ok(), row.line);

    const StepReading reading = ReadStepLine(line);
    // REM lines are reported as comments rather than as known commands, so either flag counts as
    // read.
    EXPECT_TRUE(reading.known || reading.comment);
    EXPECT_EQ(reading.error, "");
    covered.insert(page);
  }
  // Send Message is checked apart from the rows because its line embeds a body file name that
  // depends on the clock and the data directory.
  ASSERT_TRUE(form->PrepareNewStep("Send Message"));
  ASSERT_NE(Ok([](auto& f) {
              f.edtSMTPServer->setText("smtp.example.org");
              f.edtSMTPUsername->setText("me@example.org");
              f.edtSMTPTo->setText("you@example.org");
              f.memBody->setPlainText("Hi");
            }),
            "");
  covered.insert(kSendMail);
  // Because `covered` is a set, a count of 1 means the page was reached at least once; the failure
  // prints the page's number.
  for (const StepPage& page : StepPages())
    EXPECT_EQ(covered.count(page.id), 1u) << static_cast<int>(page.id);
}

TEST_F(ParametersForm, SoundStopSelectsTheStopRadioAndDisablesTheFileControls) {
  // Choosing stop writes mode 2 with an empty file name, whatever the file field held.
  EXPECT_EQ(NewStep("Play a sound", [](auto& f) { f.rdoStopPlay->click(); }), R"(SOUND: "",2)");
  ASSERT_TRUE(form->PrepareExistingStep(R"(SOUND: "/s/a.wav",1)"));
  EXPECT_TRUE(form->edtSound->isEnabled());
  EXPECT_TRUE(form->chkWaitForSound->isChecked());
  ASSERT_TRUE(form->PrepareExistingStep(R"(SOUND: "",2)"));
  EXPECT_TRUE(form->rdoStopPlay->isChecked());
  // Loading a stop line disables every file-related control, including the wait box.
  for (QWidget* w : std::initializer_list<QWidget*>{form->edtSound, form->comSBrowse, form->comPlay,
                                                    form->comStopPlay, form->chkWaitForSound})
    EXPECT_FALSE(w->isEnabled());
}

// Each OK press shows only the first failing check, so fixing the source field exposes the
// destination message on the next press.
TEST_F(ParametersForm, ChecksShowTheFirstFailingMessageAndKeepTheDialogOpen) {
  ASSERT_TRUE(form->PrepareNewStep("Copy a file"));
  // Both fields are empty here, yet only one message is recorded, which shows that checking stops
  // at the first failure.
  EXPECT_EQ(Ok(), "");
  form->edtSourceFile->setText("/a");
  EXPECT_EQ(Ok(), "");
  ASSERT_EQ(messages.asked.size(), 2u);
  EXPECT_EQ(messages.asked[0].text, "You must specify a source file.");
  EXPECT_EQ(messages.asked[0].caption, "Need a source file");
  EXPECT_EQ(messages.asked[1].text, "You must specify a destination path or file.");
  EXPECT_EQ(messages.asked[1].caption, "Need a destination.");
  EXPECT_EQ(messages.asked[1].icon, MessageIcon::Information);

  messages.asked.clear();
  ASSERT_TRUE(form->PrepareNewStep("Loop"));
  // Zero is refused with a warning icon, where the file checks above use an information icon.
  EXPECT_EQ(Ok([](auto& f) { f.edtLoop->setText("0"); }), "");
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0].text, "You must specify a number of loops greater than 0.");
  EXPECT_EQ(messages.asked[0].caption, "Invalid Parameter");
  EXPECT_EQ(messages.asked[0].icon, MessageIcon::Warning);
  EXPECT_EQ(Ok([](auto& f) { f.edtLoop->setText("1"); }), "ENDLOOP: 1");

  // A value the line cannot carry is refused rather than changed.
  messages.asked.clear();
  ASSERT_TRUE(form->PrepareNewStep("Delete a file"));
  // The comma would break the line's field splitting, so OK refuses the value with a message
  // instead of altering it.
  EXPECT_EQ(Ok([](auto& f) { f.edtSourceFile->setText("/t/a,b"); }), "");
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_NE(messages.asked[0].text.find("cannot contain a comma"), std::string::npos);
}

TEST_F(ParametersForm, ClosingInAnyOtherWayThanOkGivesAnEmptyLine) {
  ASSERT_TRUE(form->PrepareNewStep("Comment"));
  EXPECT_EQ(Ok([](auto& f) { f.edtComment->setText("x"); }), R"(REM: "x")");
  // Closing the dialog without accepting it leaves the default result, which RunEditor reports as
  // an empty line.
  answer = [](QDialog& dialog) { dialog.close(); };
  EXPECT_EQ(form->RunEditor(), "");
  answer = [&](QDialog&) { form->comCancelClick(); };
  EXPECT_EQ(form->RunEditor(), "");
}

TEST_F(ParametersForm, LoadingExistingLines) {
  ASSERT_TRUE(form->PrepareExistingStep("FOCUS: Report, final"));
  EXPECT_EQ(S(form->cboWindows->currentText()), "Report, final");
  EXPECT_EQ(S(form->windowTitle()), "Focus a Window");

  // A fourth field of "0" loads as an empty default directory, and loaded titles use a different
  // capitalisation from the new-step titles.
  ASSERT_TRUE(form->PrepareExistingStep(R"(START: "x.exe","",0,"0")"));
  EXPECT_EQ(S(form->edtDefaultDir->text()), "");
  EXPECT_EQ(S(form->windowTitle()), "Start An Application");
  EXPECT_EQ(S(form->lblExecuteTitle->text()), "Start An Application");

  ASSERT_TRUE(form->PrepareExistingStep(R"(REM: "Check the backup")"));
  EXPECT_EQ(form->CurrentPage(), form->pnlComment);
  EXPECT_EQ(S(form->edtComment->text()), "Check the backup");

  ASSERT_TRUE(form->PrepareExistingStep(R"(REMINDER: "Call Bob",5)"));
  EXPECT_EQ(S(form->edtReminder->text()), "Call Bob");
  EXPECT_EQ(S(form->edtRewaitFor->text()), "5");

  ASSERT_TRUE(form->PrepareExistingStep(R"(FTPDELETE: "/pub/x")"));
  EXPECT_EQ(S(form->windowTitle()), "FTP Delete File(s)");
  EXPECT_EQ(S(form->lblFTPFileIO->text()), "FTP Delete File(s)");

  // A unit the list does not offer selects none, and OK asks for one.
  ASSERT_TRUE(form->PrepareExistingStep("PAUSE: 5 hours"));
  EXPECT_EQ(S(form->edtScalar->text()), "5");
  EXPECT_EQ(form->cboDivision->currentIndex(), -1);
  EXPECT_EQ(Ok(), "");
  EXPECT_EQ(MessageTexts(), Strings{"You must choose either minutes, seconds or milliseconds."});
  messages.asked.clear();

  // An unrecognised OS subcommand still opens the system page, but with the first command panel
  // hidden.
  ASSERT_TRUE(form->PrepareExistingStep(R"(OS: Something else)"));
  EXPECT_EQ(form->CurrentPage(), form->pnlSystem);
  EXPECT_FALSE(form->pnlOSCommands1->isVisibleTo(form->pnlSystem));

  QWidget* shown = form->CurrentPage();
  // Each of these lines is refused without any message. The page shown before is hidden and no
  // page remains current.
  for (const char* line : {R"(FTPLOGOUT: "Current")", "NOSUCH: x", R"(BEGINLOOP: "")",
                           "OS: Reboot Computer", "OS: Logout"}) {
    EXPECT_FALSE(form->PrepareExistingStep(line)) << line;
  }
  EXPECT_TRUE(shown->isHidden());
  EXPECT_EQ(form->CurrentPage(), nullptr);
  EXPECT_EQ(MessageTexts(), Strings{});

  // Unlike the refusals above, a non-numeric integer field does produce a message, quoting the bad
  // text.
  EXPECT_FALSE(form->PrepareExistingStep(R"(START: "x.exe","",big,"")"));
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0].text, "'big' is not a valid integer value");
}

TEST_F(ParametersForm, ANewStepResetsItsFieldsAndKeepsTheRest) {
  // These entries are not offered as new steps, so preparation fails for each of them.
  EXPECT_FALSE(form->PrepareNewStep("General"));
  EXPECT_FALSE(form->PrepareNewStep("Reboot"));
  EXPECT_FALSE(form->PrepareNewStep("FTP Logout"));

  // The pause field is left empty on OK, and afterwards it shows "50" again.
  NewStep("Send keystrokes", [](auto& f) {
    f.edtKeystrokes->setText("abc");
    f.edtPause->setText("");
  });
  EXPECT_EQ(S(form->edtPause->text()), "50");
  // A second new SEND step's line carries the earlier keystrokes and insert-pause set to 1, with
  // only the pause changed to 120.
  ASSERT_TRUE(form->PrepareNewStep("Send keystrokes"));
  form->edtPause->setText("120");
  EXPECT_EQ(Ok(), R"(SEND: 1,"120",abc)");

  ASSERT_TRUE(form->PrepareNewStep("Start an application"));
  form->edtCommandLine->setText("/bin/a");
  form->edtParams->setText("-x");
  // Start and Open share a panel, so switching between them clears the command line but keeps the
  // parameters, and the labels and title follow the new entry.
  ASSERT_TRUE(form->PrepareNewStep("Open a document"));
  EXPECT_EQ(S(form->edtCommandLine->text()), "");
  EXPECT_EQ(S(form->edtParams->text()), "-x");
  EXPECT_EQ(S(form->lblExecute3->text()), "&Document:");
  EXPECT_EQ(S(form->windowTitle()), "Open a document");
  // Going back to Start, by contrast, clears the parameters again.
  ASSERT_TRUE(form->PrepareNewStep("Start an application"));
  EXPECT_EQ(S(form->edtParams->text()), "");
  EXPECT_EQ(S(form->windowTitle()), "Start an application");
  EXPECT_EQ(S(form->lblExecuteTitle->text()), "Start an Application");

  // A new Pause defaults to seconds and is titled "Wait", not "Pause".
  ASSERT_TRUE(form->PrepareNewStep("Pause"));
  EXPECT_EQ(S(form->cboDivision->currentText()), "seconds");
  EXPECT_EQ(S(form->windowTitle()), "Wait");
  EXPECT_EQ(S(form->PageTitle()), "Wait");
}

// FormShow must pick each page's focus widget and set which of its controls are visible.
TEST_F(ParametersForm, EachShowingSetsVisibilityAndFocusByPage) {
  struct Case {
    const char* entry;
    std::function<QWidget*(TfrmParameters&)> focus;
    std::function<void(TfrmParameters&)> check;
  };
  const std::vector<Case> cases{
      {"Start an application", [](auto& f) { return f.edtCommandLine; },
       [](auto& f) { EXPECT_FALSE(f.edtParams->isHidden()); }},
      {"Print a document", [](auto& f) { return f.edtCommandLine; },
       [](auto& f) {
         EXPECT_TRUE(f.edtParams->isHidden());
         EXPECT_TRUE(f.rdgWindowState->isHidden());
       }},
      {"Copy a file", [](auto& f) { return f.edtSourceFile; },
       [](auto& f) { EXPECT_FALSE(f.lblIONote->isHidden()); }},
      {"Create a directory", [](auto& f) { return f.edtSourceFile; },
       [](auto& f) {
         EXPECT_TRUE(f.edtDestFile->isHidden());
         EXPECT_EQ(S(f.lblIOSource->text()), "&Directory Name:");
         EXPECT_EQ(S(f.lblFileIOTitle->text()), "Create a directory");
       }},
      {"FTP Rename", [](auto& f) { return f.edtFTPSource; },
       [](auto& f) {
         EXPECT_FALSE(f.edtFTPDest->isHidden());
         EXPECT_TRUE(f.rdoTransferType->isHidden());
       }},
      {"FTP Download", [](auto& f) { return f.edtFTPSource; },
       [](auto& f) { EXPECT_FALSE(f.rdoTransferType->isHidden()); }},
      {"FTP Change Directory", [](auto& f) { return f.edtDirectory; },
       [](auto& f) {
         EXPECT_TRUE(f.comDirBrowse->isHidden());
         EXPECT_EQ(S(f.lblCDText->text()),
                   "Use this command to change the current working directory of the connected "
                   "FTP server.");
       }},
      {"Change directory", [](auto& f) { return f.edtDirectory; },
       [](auto& f) { EXPECT_FALSE(f.comDirBrowse->isHidden()); }},
      {"Wait for a window", [](auto& f) { return f.edtHowLong; }, [](auto&) {}},
      {"Record events", [](auto& f) { return f.comStart; }, [](auto&) {}},
      {"Send Message", [](auto& f) { return f.edtSMTPServer; }, [](auto&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    ASSERT_TRUE(form->PrepareNewStep(c.entry));
    form->FormShow();
    EXPECT_EQ(form->FocusTarget(), c.focus(*form));
    c.check(*form);
    EXPECT_FALSE(form->CurrentPage()->isHidden());
    int shown = 0;
    // Counts the siblings of the current page that are not hidden; exactly one means every other
    // page was hidden.
    for (QWidget* page : form->findChildren<QWidget*>()) {
      if (page->parentWidget() == form->CurrentPage()->parentWidget() && !page->isHidden()) ++shown;
    }
    EXPECT_EQ(shown, 1);
  }
}

// Key filtering acts only on typed keys: non-digits never reach the scalar field, and quotes never
// reach the command line.
TEST_F(ParametersForm, KeyFiltersTakeDigitsOnlyAndDropQuotes) {
  ASSERT_TRUE(form->PrepareNewStep("Pause"));
  form->edtScalar->clear();
  QTest::keyClicks(form->edtScalar, "1a2-3");
  EXPECT_EQ(S(form->edtScalar->text()), "123");
  ASSERT_TRUE(form->PrepareNewStep("Start an application"));
  QTest::keyClicks(form->edtCommandLine, R"(/bin/"x")");
  EXPECT_EQ(S(form->edtCommandLine->text()), "/bin/x");

  // A quote that came in with a loaded line is refused when leaving.
  ASSERT_TRUE(form->PrepareExistingStep(R"(START: "a",p"q)"));
  EXPECT_FALSE(form->CheckNoQuotes(form->edtParams));
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0].text, "The parameters cannot contain quotes.");
  EXPECT_EQ(messages.asked[0].caption, "Can't Add Step");
  EXPECT_TRUE(form->CheckNoQuotes(form->edtCommandLine));

  // Leaving the field by the keyboard or the mouse runs the same check.
  messages.asked.clear();
  form->edtDefaultDir->setText(R"(/a"b)");
  // A synthetic focus-out with the tab reason should run the same check that leaving by mouse
  // would.
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(form->edtDefaultDir, &leave);
  EXPECT_EQ(MessageTexts(), Strings{"The command line cannot contain quotes."});
}

TEST_F(ParametersForm, BrowseButtonsAskWithTheirTitlesAndFilters) {
  ASSERT_TRUE(form->PrepareNewStep("Start an application"));
  // Scripts a single answer, so the later browse clicks find the fake with nothing left and act as
  // cancelled.
  dialogs.Script({"/usr/bin/gedit"});
  form->comBrowse->click();
  EXPECT_EQ(S(form->edtCommandLine->text()), "/usr/bin/gedit");
  ASSERT_TRUE(form->PrepareNewStep("Open a document"));
  form->comBrowse->click();
  ASSERT_TRUE(form->PrepareNewStep("Play a sound"));
  form->comSBrowse->click();
  ASSERT_TRUE(form->PrepareNewStep("Record events"));
  form->comRBrowse->click();
  // Every browse click is recorded, including the cancelled ones, so four requests for four
  // clicks.
  ASSERT_EQ(dialogs.asked.size(), 4u);
  EXPECT_EQ(dialogs.asked[0].caption, "Select File");
  EXPECT_EQ(dialogs.asked[0].filter, "Executable file (*.exe);;All files (*)");
  EXPECT_FALSE(dialogs.asked[0].must_exist);
  EXPECT_EQ(dialogs.asked[1].filter, "All files (*)");
  EXPECT_EQ(dialogs.asked[2].caption, "Select Sound");
  EXPECT_TRUE(dialogs.asked[2].must_exist);
  EXPECT_EQ(dialogs.asked[3].caption, "Enter Runvane Recording Filename");
  EXPECT_EQ(dialogs.asked[3].initial_file, "RVRecording.dat");
  EXPECT_TRUE(dialogs.asked[3].confirm_overwrite);
  // A cancelled dialog leaves the field alone.
  EXPECT_EQ(S(form->edtRFilename->text()), "");

  ASSERT_TRUE(form->PrepareNewStep("Change directory"));
  directories.answers = {"/srv/data"};
  form->comDirBrowse->click();
  EXPECT_EQ(S(form->edtDirectory->text()), "/srv/data");
}

// The window list drops duplicates and empty titles, cuts the 300-character title to 255, sorts,
// and lists hidden windows only after the box is clicked. Text the user typed survives the
// refresh.
TEST_F(ParametersForm, WindowListsAreSortedWithoutDuplicatesAndFollowTheHiddenBox) {
  desktop.AddWindow("Zeta");
  desktop.AddWindow("Alpha");
  desktop.AddWindow("Alpha");
  desktop.AddWindow("Hidden one", false);
  desktop.AddWindow("");
  desktop.AddWindow(std::string(300, 'x'));
  ASSERT_TRUE(form->PrepareNewStep("Focus a window"));
  form->cboWindows->setEditText("typed");
  form->FormShow();
  EXPECT_EQ(Items(form->cboWindows), (Strings{"Alpha", "Zeta", std::string(255, 'x')}));
  EXPECT_EQ(S(form->cboWindows->currentText()), "typed");
  form->chkFShowOnlyOpen->click();
  EXPECT_EQ(Items(form->cboWindows),
            (Strings{"Alpha", "Hidden one", "Zeta", std::string(255, 'x')}));
  ASSERT_TRUE(form->PrepareNewStep("Wait for a window"));
  // The wait combo gets the same four entries the focus list showed after the box was clicked.
  EXPECT_EQ(Items(form->cboWaitWindow).size(), 4u);
}

TEST_F(ParametersForm, TheTaskToStartIsChosenFromTheSortedTasksOnlyForThatAction) {
  ASSERT_TRUE(form->PrepareNewStep("Wait for a window"));
  // The task names come back sorted, although the fixture lists them unsorted.
  EXPECT_EQ(Items(form->cboTaskToStart), (Strings{"Backup", "Mail", "Nightly"}));
  form->rdgAction->Item(1)->click();
  EXPECT_FALSE(form->cboTaskToStart->isEnabled());
  form->rdgAction->Item(0)->click();
  EXPECT_TRUE(form->cboTaskToStart->isEnabled());

  ASSERT_TRUE(form->PrepareExistingStep(R"(WAIT: "W",1,0,3,0,"Mail")"));
  EXPECT_EQ(S(form->cboTaskToStart->currentText()), "Mail");
  // A task that no longer exists selects nothing, and OK then asks for a task.
  ASSERT_TRUE(form->PrepareExistingStep(R"(WAIT: "W",1,0,3,0,"Gone")"));
  EXPECT_EQ(form->cboTaskToStart->currentIndex(), -1);
  EXPECT_EQ(Ok(), "");
  EXPECT_EQ(MessageTexts(), Strings{"You must specify a task to start."});
}

TEST_F(ParametersForm, DialUpsComeFromThePhoneBook) {
  dial_up.known = {"Office", "", "Home"};
  ASSERT_TRUE(form->PrepareExistingStep(R"(INTERNET: "Home",1)"));
  // The empty phone-book name is left out of the combo.
  EXPECT_EQ(Items(form->cboDialups), (Strings{"Office", "Home"}));
  EXPECT_EQ(S(form->cboDialups->currentText()), "Home");
  EXPECT_TRUE(form->rdoConnect->isChecked());
  ASSERT_TRUE(form->PrepareExistingStep(R"(INTERNET: "Gone",0)"));
  EXPECT_EQ(form->cboDialups->currentIndex(), -1);
  EXPECT_TRUE(form->rdoDisconnect->isChecked());

  // When listing fails, the combo stays empty and the message appends the fake's failure text.
  dial_up.failure = "nmcli: not found";
  ASSERT_TRUE(form->PrepareNewStep("Dial-up"));
  EXPECT_EQ(form->cboDialups->count(), 0);
  EXPECT_EQ(MessageTexts(), Strings{"The dial-up connections cannot be listed: nmcli: not found"});
}

TEST_F(ParametersForm, SoundPlaysAndStops) {
  ASSERT_TRUE(form->PrepareNewStep("Play a sound"));
  form->edtSound->setText("/s/a.wav");
  form->comPlay->click();
  form->comStopPlay->click();
  // Play is asynchronous and is followed by an explicit stop call.
  EXPECT_EQ(sound.calls, (Strings{"async /s/a.wav", "stop"}));
  sound.unplayable = {"/s/bad.wav"};
  form->edtSound->setText("/s/bad.wav");
  form->comPlay->click();
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0].text, "Couldn't play sound!");
  EXPECT_EQ(messages.asked[0].caption, "Can't play sound.");
}

TEST_F(ParametersForm, ScriptButtonsStartTheScriptEditorBesideTheProgram) {
  ASSERT_TRUE(form->PrepareNewStep("Run a BASIC script"));
  form->edtBASIC->clear();
  // Create starts the script editor with no arguments. Edit starts it only when the file dialog
  // returns a name, so the cancelled edit adds no call.
  form->comCreate->click();
  dialogs.Script({std::nullopt});
  form->comEditScript->click();
  dialogs.Script({"/s/new.bas"});
  form->comEditScript->click();
  EXPECT_EQ(starter.calls, (std::vector<FakeProgramStarter::Call>{
                               {dir + "rvide", {}}, {dir + "rvide", {"/s/new.bas"}}}));
  EXPECT_EQ(dialogs.asked[0].caption, "Select Runvane Script");
}

TEST_F(ParametersForm, RecordingRunsUntilTheRecordingWindowCloses) {
  ASSERT_TRUE(form->PrepareNewStep("Record events"));
  // With no file name and the file dialog cancelled, nothing reaches the journal.
  form->comStart->click();  // no file and the file dialog cancelled
  EXPECT_TRUE(journal.calls.empty());

  form->edtRFilename->setText(QString::fromStdString(dir + "m.dat"));
  bool recording_window = false;
  // The recording window arrives through run_modal. While it is open, start is disabled and stop
  // enabled; closing it ends the recording.
  answer = [&](QDialog& dialog) {
    recording_window = dynamic_cast<TfrmRecordMouse*>(&dialog) != nullptr;
    EXPECT_FALSE(form->comStart->isEnabled());
    EXPECT_TRUE(form->comStop->isEnabled());
    dialog.close();
  };
  form->comStart->click();
  EXPECT_TRUE(recording_window);
  EXPECT_EQ(journal.calls,
            (Strings{"StartRecord " + dir + "m.dat", "StopRecord " + dir + "m.dat"}));
  EXPECT_TRUE(form->comStart->isEnabled());
  EXPECT_FALSE(form->comStop->isEnabled());
  EXPECT_TRUE(form->comPlayback->isEnabled());
  // No hotkeys remain registered after recording ends.
  EXPECT_TRUE(desktop.Hotkeys().empty());

  journal.calls.clear();
  form->comPlayback->click();
  EXPECT_EQ(journal.calls, (Strings{"PlayBack " + dir + "m.dat"}));

  // With the hotkey held elsewhere, start fails with a message, and the test then expects stop
  // still enabled; clicking it resets both buttons.
  desktop.HoldElsewhere({.ctrl = true, .alt = true, .shift = false}, vk::F12);
  form->comStart->click();
  EXPECT_EQ(MessageTexts(), Strings{"Runvane couldn't start recording because another task or "
                                    "application is using the Control-Alt-F12 hotkey."});
  EXPECT_TRUE(form->comStop->isEnabled());
  form->comStop->click();
  EXPECT_TRUE(form->comStart->isEnabled());
  EXPECT_FALSE(form->comStop->isEnabled());
}

// Each Send Message OK writes the body to a new file named from the clock in the data directory. A
// second step at the same instant gets a "-2" suffix. Body lines are stored with CRLF endings and
// a final line break.
TEST_F(ParametersForm, EachSendMessageStepGetsABodyFileOfItsOwn) {
  auto mail = [&](const char* body) {
    EXPECT_TRUE(form->PrepareNewStep("Send Message"));
    return Ok([&](auto& f) {
      f.edtSMTPServer->setText("smtp.example.org");
      f.edtSMTPUsername->setText("me@example.org");
      f.edtSMTPTo->setText("you@example.org");
      f.memBody->setPlainText(body);
    });
  };
  const std::string first = mail("First\nbody");
  const std::string second = mail("Second");
  const std::string prefix =
      R"(SMTP: "smtp.example.org","me@example.org","you@example.org","","",")";
  EXPECT_EQ(first, prefix + dir + "20261213103057\"");
  EXPECT_EQ(second, prefix + dir + "20261213103057-2\"");
  EXPECT_EQ(testing::ReadFile(dir + "20261213103057"), "First\r\nbody\r\n");
  EXPECT_EQ(testing::ReadFile(dir + "20261213103057-2"), "Second\r\n");

  // Editing loads the body and writes it to a new file; the old one stays.
  clock.AdvanceMilliseconds(1);
  ASSERT_TRUE(form->PrepareExistingStep(first));
  EXPECT_EQ(S(form->memBody->toPlainText()), "First\nbody");
  EXPECT_EQ(form->CurrentMailFile(), "");
  EXPECT_EQ(Ok(), prefix + dir + "20261213103058\"");
  EXPECT_TRUE(std::filesystem::exists(dir + "20261213103057"));

  // A missing body file leaves the body empty with a message, yet the other fields still load.
  ASSERT_TRUE(form->PrepareExistingStep(prefix + dir + "missing\""));
  EXPECT_EQ(S(form->memBody->toPlainText()), "");
  EXPECT_EQ(MessageTexts(), Strings{"Couldn't find temporary mail file."});
  EXPECT_EQ(S(form->edtSMTPServer->text()), "smtp.example.org");
}

// Only the messages and run_modal services are provided, with a data directory that does not
// exist, so saving the body fails.
TEST_F(ParametersForm, ABodyThatCannotBeSavedAddsNoStepAndKeepsTheDialogOpen) {
  ParametersServices services;
  services.messages = &messages;
  services.data_directory = dir + "no/such/folder/";
  services.run_modal = [this](QDialog& dialog) {
    if (answer) answer(dialog);
    return dialog.result();
  };
  form = std::make_unique<TfrmParameters>(std::move(services));
  const std::string line = NewStep("Send Message", [](auto& f) {
    f.edtSMTPServer->setText("s");
    f.edtSMTPUsername->setText("f");
    f.edtSMTPTo->setText("t");
    f.memBody->setPlainText("body");
  });
  // OK is refused with a message, and the body text stays in the editor.
  EXPECT_EQ(line, "");
  ASSERT_EQ(messages.asked.size(), 1u);
  EXPECT_EQ(messages.asked[0].text, "Could not successfully create temporary mail file.");
  EXPECT_EQ(messages.asked[0].caption, "Mail file error");
  EXPECT_EQ(S(form->memBody->toPlainText()), "body");
}

}  // namespace
}  // namespace rv
