// Every page's line as written, loaded back into the editor's fields, and
// read by the interpreter's reader.

#include "settings/step_line_writer.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/step_reading.h"
#include "settings/parameter_fields.h"
#include "settings/step_line_loader.h"

namespace rv {
namespace {

using enum PageId;
using Strings = std::vector<std::string>;

// One case of the round trip: the page, the edits applied over Scrambled fields, the exact line
// expected and the values the interpreter's reader must give.
struct Row {
  PageId page;
  std::function<void(ParameterFields&)> set;
  std::string line;
  Strings read;  // the values the interpreter's handler takes
};

// Fields that differ from the defaults, so that a value loaded into the
// wrong field shows.
ParameterFields Scrambled() {
  // Starts from the defaults and then overrides enough fields that a value loaded into the wrong
  // field, or not loaded at all, shows as "old" or as an odd index.
  ParameterFields f;
  f.edtCommandLine = f.edtParams = f.edtDefaultDir = "old";
  f.edtSourceFile = f.edtDestFile = f.edtFTPSource = f.edtFTPDest = "old";
  f.rdgWindowState = 3;
  f.chkWaitForSound = false;
  f.chkInsertPause = false;
  // A non-zero action here means a loader that skips the action field is caught by rows that set
  // action 0.
  f.rdgAction = 1;
  return f;
}

const std::vector<Row>& Rows() {
  // Built once on first use and shared by every later call.
  static const std::vector<Row> rows{
      {kStart,
       [](auto& f) {
         // The C++ literal holds one backslash, which matches the single backslash in the
         // raw-string line below.
         f.edtCommandLine = "C:\\app.exe";
         f.edtParams = "";
         f.rdgWindowState = 2;
         f.edtDefaultDir = "";
       },
       R"(START: "C:\app.exe","",2,"")",
       {"C:\\app.exe", "", "2", ""}},
      {kStart,
       [](auto& f) {
         f.edtCommandLine = "/usr/bin/gedit";
         f.edtParams = "-s notes.txt";
         f.rdgWindowState = 1;
         f.edtDefaultDir = "/home/u";
       },
       R"(START: "/usr/bin/gedit","-s notes.txt",1,"/home/u")",
       {"/usr/bin/gedit", "-s notes.txt", "1", "/home/u"}},
      {kDde,
       [](auto& f) {
         // The item holds a colon and a comma but stays one value because it is quoted; the
         // execute flag is not among the values read.
         f.edtDDEName = "Runvane";
         f.edtDDETopic = "System";
         f.edtDDEItem = "LAUNCH: Backup, nightly";
       },
       R"(DDE: "Runvane","System","LAUNCH: Backup, nightly",0)",
       {"Runvane", "System", "LAUNCH: Backup, nightly"}},
      {kScript,
       [](auto& f) { f.edtBASIC = "/s/clean up.bas"; },
       R"(SCRIPT: "/s/clean up.bas")",
       {"\"/s/clean up.bas\""}},
      {kSound,
       [](auto& f) {
         f.rdoStopPlay = false;
         f.edtSound = "/s/ding.wav";
         f.chkWaitForSound = true;
       },
       R"(SOUND: "/s/ding.wav",1)",
       {"/s/ding.wav", "1"}},
      {kSound,
       [](auto& f) {
         f.rdoStopPlay = false;
         f.edtSound = "/s/ding.wav";
         f.chkWaitForSound = false;
       },
       R"(SOUND: "/s/ding.wav",0)",
       {"/s/ding.wav", "0"}},
      {kSound,
       [](auto& f) {
         // The sound name is set but must not appear, since stopping writes an empty name.
         f.rdoStopPlay = true;
         f.edtSound = "/s/ding.wav";
       },
       R"(SOUND: "",2)",
       {"", "2"}},
      {kPause,
       [](auto& f) {
         // The reader returns amount and unit as one value because the writer joins them with a
         // space.
         f.edtScalar = "500";
         f.cboDivision = "milliseconds";
       },
       "PAUSE: 500 milliseconds",
       {"500 milliseconds"}},
      {kPause,
       [](auto& f) {
         f.edtScalar = "2";
         f.cboDivision = "minutes";
       },
       "PAUSE: 2 minutes",
       {"2 minutes"}},
      {kFocus,
       [](auto& f) { f.cboWindows = "Report, final"; },
       "FOCUS: Report, final",
       {"Report, final"}},
      {kSystem,
       [](auto& f) {
         // Choice 0 selects the log-in form; any other choice writes the log-out line.
         f.rdgWin = 0;
         f.edtUsername = "bob";
         f.edtPassword = "s3cret";
         f.edtDomain = "WORK";
       },
       R"(OS: Login,"bob","s3cret","WORK")",
       {"bob", "s3cret", "WORK"}},
      {kKeystrokes,
       [](auto& f) {
         // The pause is written quoted but read back without the quotes, as plain 50.
         f.chkInsertPause = false;
         f.edtPause = "50";
         f.edtKeystrokes = "abc";
       },
       R"(SEND: 0,"50",abc)",
       {"0", "50", "abc"}},
      {kKeystrokes,
       [](auto& f) {
         f.chkInsertPause = true;
         f.edtPause = "250";
         // A comma and a quote inside the keystrokes must survive both writing and reading as part
         // of the last value.
         f.edtKeystrokes = R"(a,b"c)";
       },
       R"(SEND: 1,"250",a,b"c)",
       {"1", "250", R"(a,b"c)"}},
      {kWaitWindow,
       [](auto& f) {
         // Action 2 with a task set checks that the task is left out of the line.
         f.cboWaitWindow = "Untitled - Notepad";
         f.edtHowLong = "2";
         f.cboUnits = "minutes";
         f.edtCheckInterval = "5";
         f.rdgAction = 2;
         f.cboTaskToStart = "Backup";
       },
       R"(WAIT: "Untitled - Notepad",2,1,5,2,"")",
       {"Untitled - Notepad", "2", "1", "5", "2", ""}},
      {kWaitWindow,
       [](auto& f) {
         f.cboWaitWindow = "Inbox, 3 new";
         f.edtHowLong = "30";
         f.cboUnits = "seconds";
         f.edtCheckInterval = "3";
         // Action 0 is the only one that writes the task name.
         f.rdgAction = 0;
         f.cboTaskToStart = "Fetch mail";
       },
       R"(WAIT: "Inbox, 3 new",30,0,3,0,"Fetch mail")",
       {"Inbox, 3 new", "30", "0", "3", "0", "Fetch mail"}},
      {kInternet,
       [](auto& f) {
         f.cboDialups = "Office VPN";
         f.rdoConnect = true;
       },
       R"(INTERNET: "Office VPN",1)",
       {"Office VPN", "1"}},
      {kInternet,
       [](auto& f) {
         f.cboDialups = "Office VPN";
         f.rdoConnect = false;
       },
       R"(INTERNET: "Office VPN",0)",
       {"Office VPN", "0"}},
      {kRecord,
       [](auto& f) { f.edtRFilename = "/r/macro.dat"; },
       R"(RECORD: "/r/macro.dat")",
       {"/r/macro.dat"}},
      {kOpen,
       [](auto& f) { f.edtCommandLine = "/d/a, b.txt"; },
       R"(OPEN: "/d/a, b.txt")",
       {"/d/a, b.txt"}},
      {kPrint,
       [](auto& f) { f.edtCommandLine = "/d/report.txt"; },
       R"(PRINT: "/d/report.txt")",
       {"/d/report.txt"}},
      {kMessage,
       [](auto& f) {
         f.edtMessage = "Hello, world";
         f.chkWaitForAck = true;
       },
       R"(MESSAGE: "Hello, world",1)",
       {"Hello, world", "1"}},
      {kReminder,
       [](auto& f) {
         f.edtReminder = "Call Bob";
         f.edtRewaitFor = "10";
       },
       R"(REMINDER: "Call Bob",10)",
       {"Call Bob", "10"}},
      {kCheckMail,
       [](auto& f) {
         f.edtServer = "mail.example.org";
         f.edtPOPUsername = "bob";
         // A password holding a comma stays one value because it is quoted.
         f.edtPOPPassword = "p,w";
         f.rdgWaitingMail = 0;
         f.rdgNoWaitingMail = 1;
       },
       R"(POP: "mail.example.org","bob","p,w",0,1)",
       {"mail.example.org", "bob", "p,w", "0", "1"}},
      {kCopy,
       [](auto& f) {
         f.edtSourceFile = "/a/*.txt";
         f.edtDestFile = "/b/";
       },
       R"(COPY: "/a/*.txt","/b/")",
       {"/a/*.txt", "/b/"}},
      {kRename,
       [](auto& f) {
         f.edtSourceFile = "/a/x";
         f.edtDestFile = "/a/y";
       },
       R"(RENAME: "/a/x","/a/y")",
       {"/a/x", "/a/y"}},
      {kMove,
       [](auto& f) {
         f.edtSourceFile = "/a/x";
         f.edtDestFile = "/c/";
       },
       R"(MOVE: "/a/x","/c/")",
       {"/a/x", "/c/"}},
      {kFtpQuickSend,
       [](auto& f) {
         f.edtFTPHost = "ftp.example.org";
         f.edtFTPUsername = "bob";
         f.edtFTPPassword = "pw";
         f.edtFTPPort = "2121";
         f.edtLocal = "/l/f.txt";
         f.edtRemote = "/r/f.txt";
         f.edtFTPLogFile = "/l/ftp.log";
         f.chkOverwrite = false;
       },
       R"(FTPUPLOAD: "ftp.example.org","bob","pw",2121,"/l/f.txt","/r/f.txt","/l/ftp.log",0)",
       {"ftp.example.org", "bob", "pw", "2121", "/l/f.txt", "/r/f.txt", "/l/ftp.log", "0"}},
      {kFtpQuickRetrieve,
       [](auto& f) {
         f.edtFTPHost = "ftp.example.org";
         f.edtFTPUsername = "anonymous";
         // Empty password and log file still fill their positions with "".
         f.edtFTPPassword = "";
         f.edtFTPPort = "21";
         f.edtLocal = "/l/g.txt";
         f.edtRemote = "/r/g.txt";
         f.edtFTPLogFile = "";
         f.chkOverwrite = true;
       },
       R"(FTPDOWNLOAD: "ftp.example.org","anonymous","",21,"/l/g.txt","/r/g.txt","",1)",
       {"ftp.example.org", "anonymous", "", "21", "/l/g.txt", "/r/g.txt", "", "1"}},
      {kDelete,
       [](auto& f) { f.edtSourceFile = "/t/*.bak"; },
       R"(DELETE: "/t/*.bak")",
       {"/t/*.bak"}},
      {kMakeDir, [](auto& f) { f.edtSourceFile = "/t/new"; }, R"(MAKEDIR: "/t/new")", {"/t/new"}},
      {kRemoveDir, [](auto& f) { f.edtSourceFile = "/t/old"; }, R"(REMDIR: "/t/old")", {"/t/old"}},
      {kFtpRename,
       [](auto& f) {
         f.edtFTPSource = "a.txt";
         f.edtFTPDest = "b.txt";
       },
       R"(FTPRENAME: "a.txt","b.txt")",
       {"a.txt", "b.txt"}},
      {kFtpDelete,
       [](auto& f) { f.edtFTPSource = "/pub/old.txt"; },
       R"(FTPDELETE: "/pub/old.txt")",
       {"/pub/old.txt"}},
      {kFtpMakeDir,
       [](auto& f) { f.edtFTPSource = "/pub/new"; },
       R"(FTPMAKEDIR: "/pub/new")",
       {"/pub/new"}},
      {kFtpRemoveDir,
       [](auto& f) { f.edtFTPSource = "/pub/gone"; },
       R"(FTPREMDIR: "/pub/gone")",
       {"/pub/gone"}},
      {kFtpLogin,
       [](auto& f) {
         f.edtLoginHost = "ftp.example.org";
         f.edtLoginUsername = "anonymous";
         f.edtLoginPassword = "me@example.org";
         f.edtLoginPort = "21";
         f.edtFTPLogFilename = "";
         f.chkFTPLogOverwrite = true;
       },
       R"(FTPLOGIN: "ftp.example.org","anonymous","me@example.org",21,"",1)",
       {"ftp.example.org", "anonymous", "me@example.org", "21", "", "1"}},
      {kFtpUpload,
       [](auto& f) {
         f.edtFTPSource = "/l/a.zip";
         f.edtFTPDest = "/r/a.zip";
         f.rdoTransferType = 2;
       },
       R"(FTPUPLOADEX: "/l/a.zip","/r/a.zip",2)",
       {"/l/a.zip", "/r/a.zip", "2"}},
      {kFtpDownload,
       [](auto& f) {
         f.edtFTPSource = "/r/readme";
         f.edtFTPDest = "/l/readme";
         f.rdoTransferType = 1;
       },
       R"(FTPDNLOADEX: "/r/readme","/l/readme",1)",
       {"/r/readme", "/l/readme", "1"}},
      {kFtpChangeDir, [](auto& f) { f.edtDirectory = "/pub"; }, R"(FTPCD: "/pub")", {"/pub"}},
      {kChangeDir, [](auto& f) { f.edtDirectory = "/tmp"; }, R"(CD: "/tmp")", {"/tmp"}},
      {kComment,
       [](auto& f) { f.edtComment = R"(Back up, then "mail")"; },
       R"(REM: "Back up, then "mail"")",
       {}},
      {kLoop, [](auto& f) { f.edtLoop = "3"; }, "ENDLOOP: 3", {"3"}},
      {kSendMail,
       [](auto& f) {
         // The last value expected is the mail file the test passes to BuildStepLine, not a field.
         f.edtSMTPServer = "smtp.example.org";
         f.edtSMTPUsername = "me@example.org";
         f.edtSMTPTo = "you@example.org";
         f.edtSMTPCC = "";
         f.edtSMTPSubject = "Report, weekly";
       },
       R"(SMTP: "smtp.example.org","me@example.org","you@example.org","","Report, weekly","/data/2026121310301234")",
       {"smtp.example.org", "me@example.org", "you@example.org", "", "Report, weekly",
        "/data/2026121310301234"}},
  };
  return rows;
}

// Writes each row's line, loads it back into fresh Scrambled fields and compares the page's
// written values, then reads the line as the interpreter does. Finally it checks that every page
// in StepPages has at least one row.
TEST(StepLineWriter, EveryPageWritesItsLineLoadsItBackAndTheInterpreterReadsIt) {
  std::vector<PageId> covered;
  for (const Row& row : Rows()) {
    // Failures inside this iteration are labelled with the row's expected line.
    SCOPED_TRACE(row.line);
    ParameterFields fields = Scrambled();
    row.set(fields);
    // Every row gets the same mail file; only the Send Message line uses it.
    const std::string line = BuildStepLine(row.page, fields, "/data/2026121310301234");
    EXPECT_EQ(line, row.line);

    // Loading into Scrambled rather than default fields means a field the loader forgets keeps its
    // "old" value and fails the comparison.
    ParameterFields back = Scrambled();
    Result<std::optional<LoadedStep>> loaded = LoadStepLine(line, back);
    // An ASSERT failure returns from the whole test, so the rows after the failing one are not
    // checked.
    ASSERT_TRUE(loaded) << loaded.error();
    ASSERT_TRUE(loaded->has_value());
    EXPECT_EQ((*loaded)->page, row.page);
    // Only the page's own values are compared, because every other field keeps its scrambled
    // value.
    EXPECT_EQ(WrittenValues(row.page, back), WrittenValues(row.page, fields));

    StepReading reading = ReadStepLine(line);
    // An empty error string means the reader accepted the line.
    EXPECT_EQ(reading.error, "");
    Strings read;
    for (const StepValue& value : reading.values)
      read.push_back(value.text);
    EXPECT_EQ(read, row.read);
    covered.push_back(row.page);
  }
  // A page with no row fails here, with its numeric id in the message.
  for (const StepPage& page : StepPages()) {
    EXPECT_NE(std::find(covered.begin(), covered.end(), page.id), covered.end())
        << "page " << static_cast<int>(page.id);
  }
}

TEST(StepLineWriter, TheLogOutIsAFixedLineThatDoesNotOpenThePageAgain) {
  ParameterFields fields;
  // Any non-zero choice writes the log-out line.
  fields.rdgWin = 1;
  EXPECT_EQ(BuildStepLine(kSystem, fields), "OS: Logout");
  Result<std::optional<LoadedStep>> loaded = LoadStepLine("OS: Logout", fields);
  ASSERT_TRUE(loaded);
  // A line that is not editable loads without error but with no value.
  EXPECT_FALSE(loaded->has_value());
}

TEST(StepLineLoader, LinesWithoutAPageAreNotEditable) {
  // These cover lines with no page, fixed OS commands, an unknown keyword, a keyword spelt in a
  // different case, a line with no colon and an empty line.
  for (const char* line : {R"(FTPLOGOUT: "Current")", R"(BEGINLOOP: "")", "OS: Reboot Computer",
                           "OS: Shutdown Windows", "OS: Shutdown Runvane", "CHECKMAIL: x",
                           "Start: \"x\"", "no colon here", ""}) {
    ParameterFields fields;
    Result<std::optional<LoadedStep>> loaded = LoadStepLine(line, fields);
    ASSERT_TRUE(loaded) << line;
    EXPECT_FALSE(loaded->has_value()) << line;
    // Default fields must come back untouched.
    EXPECT_EQ(fields, ParameterFields{}) << line;
  }
}

// Checks what the loader does with lines the writer would not produce: missing trailing values,
// out-of-range indexes, odd units and non-numeric flags.
TEST(StepLineLoader, ReadsWhatOlderOrHandWrittenLinesHold) {
  struct Case {
    const char* line;
    std::function<void(const ParameterFields&)> check;
  };
  const std::vector<Case> cases{
      // A default directory of "0" is a missing one.
      {R"(START: "x.exe","",0,"0")", [](auto& f) { EXPECT_EQ(f.edtDefaultDir, ""); }},
      {R"(START: "x.exe")",
       [](auto& f) {
         // With only the command line present, the missing parameters load as "0", the window
         // state as index 0 and the default directory as empty.
         EXPECT_EQ(f.edtParams, "0");
         EXPECT_EQ(f.rdgWindowState, 0);
         EXPECT_EQ(f.edtDefaultDir, "");
       }},
      // An index past the radio group's items selects its last item.
      {R"(START: "x.exe","",9,"")", [](auto& f) { EXPECT_EQ(f.rdgWindowState, 3); }},
      {R"(SOUND: "",2)", [](auto& f) { EXPECT_TRUE(f.rdoStopPlay); }},
      {R"(SOUND: "a.wav",0)",
       [](auto& f) {
         EXPECT_FALSE(f.rdoStopPlay);
         EXPECT_FALSE(f.chkWaitForSound);
       }},
      // The task is only taken for the "start this task" action.
      {R"(WAIT: "W",1,0,3,1,"Backup")",
       [](auto& f) {
         // Action 1 drops the task named on the line, and unit flag 0 gives seconds, while a unit
         // flag of 7 gives minutes.
         EXPECT_EQ(f.rdgAction, 1);
         EXPECT_EQ(f.cboTaskToStart, "");
         EXPECT_EQ(f.cboUnits, "seconds");
       }},
      {R"(WAIT: "W",1,7,3,2,"")", [](auto& f) { EXPECT_EQ(f.cboUnits, "minutes"); }},
      {"PAUSE: 5",
       [](auto& f) {
         // With no unit word after the amount, the unit combo is left empty.
         EXPECT_EQ(f.edtScalar, "5");
         EXPECT_EQ(f.cboDivision, "");
       }},
      // Only the log-in form's first word makes it a log-in, so a password
      // that names a fixed command still loads.
      {R"(OS: Login,"u","Logout","")", [](auto& f) { EXPECT_EQ(f.edtPassword, "Logout"); }},
      {R"(MESSAGE: "hi",yes)", [](auto& f) { EXPECT_TRUE(f.chkWaitForAck); }},
      {R"(DDE: "a","b","c",x)", [](auto& f) { EXPECT_TRUE(f.rdoExecute); }},
      {R"(SEND: 1,"50",x",y)", [](auto& f) { EXPECT_EQ(f.edtKeystrokes, R"(x",y)"); }},
  };
  // The MESSAGE and DDE flags load as checked from "yes" and "x", while SEND's first value must be
  // an integer, as the next test shows.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Each case starts from default fields.
    ParameterFields fields;
    Result<std::optional<LoadedStep>> loaded = LoadStepLine(c.line, fields);
    ASSERT_TRUE(loaded) << loaded.error();
    ASSERT_TRUE(loaded->has_value());
    c.check(fields);
  }
}

// Each damaged line must fail with its exact message: three from a value that is not an integer,
// including an empty one, and one from a quote the reader cannot close.
TEST(StepLineLoader, ADamagedNumberStopsTheLoadingAndChangesNothing) {
  for (auto [line, message] : std::vector<std::pair<const char*, const char*>>{
           {R"(START: "x.exe","",max,"")", "'max' is not a valid integer value"},
           {R"(SEND: yes,"50",abc)", "'yes' is not a valid integer value"},
           {R"(POP: "s","u","p",,1)", "'' is not a valid integer value"},
           {R"(WAIT: "no closing quote)",
            "The step cannot be read: the window title has no closing quote."},
       }) {
    ParameterFields fields;
    Result<std::optional<LoadedStep>> loaded = LoadStepLine(line, fields);
    ASSERT_FALSE(loaded) << line;
    EXPECT_EQ(loaded.error(), message);
    // No field changes, even though values before the bad one, such as "x.exe", were already read.
    EXPECT_EQ(fields, ParameterFields{});
  }
}

// A Send Message line reports its last value as the body file.
TEST(StepLineLoader, SendMessageNamesItsBodyFileAndEmptiesTheBody) {
  ParameterFields fields;
  fields.memBody = "old body";
  Result<std::optional<LoadedStep>> loaded =
      LoadStepLine(R"(SMTP: "s","f","t","c","subj","/data/body")", fields);
  ASSERT_TRUE(loaded);
  EXPECT_EQ((*loaded)->mail_file, "/data/body");
  // Loading empties the body text that was already in the fields.
  EXPECT_EQ(fields.memBody, "");
  // The copy recipient loads into its own field.
  EXPECT_EQ(fields.edtSMTPCC, "c");
}

}  // namespace
}  // namespace rv
