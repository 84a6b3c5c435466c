/*
 * Tests ValidatePage through a table and tests CheckReadsBack on real lines. Each case starts from
 * Valid(), which holds fields that pass every page's checks. It breaks one or two fields and
 * expects the exact PageMessage, or none. A second loop checks that every page listed by StepPages
 * passes with Valid() as it is. The read-back test builds lines with BuildStepLine and expects
 * values the line cannot carry to be refused while a comma in a non-final value is kept.
 */
#include "settings/step_page_checks.h"

#include <gtest/gtest.h>

#include <functional>

#include "settings/parameter_fields.h"
#include "settings/step_line_writer.h"

namespace rv {
namespace {

using enum PageId;
constexpr MessageIcon kInfo = MessageIcon::Information;
constexpr MessageIcon kWarning = MessageIcon::Warning;

// `expected` empty means the page must pass after `set` has run.
struct Case {
  PageId page;
  std::function<void(ParameterFields&)> set;
  std::optional<PageMessage> expected;
};

// Fields that pass every page's checks, so each case breaks one thing.
ParameterFields Valid() {
  // Fields left unset here, such as edtScalar, edtCheckInterval, edtHowLong, edtLoop and the
  // ports, keep their ParameterFields defaults. The final loop below requires those defaults to
  // convert and to meet each minimum.
  ParameterFields f;
  f.edtCommandLine = "/bin/x";
  f.edtDDEName = f.edtDDETopic = f.edtDDEItem = "d";
  f.edtBASIC = "/s/a.bas";
  f.edtSound = "/s/a.wav";
  f.cboDivision = "seconds";
  f.cboWindows = "W";
  f.edtKeystrokes = "abc";
  f.cboWaitWindow = "W";
  f.cboUnits = "seconds";
  f.cboTaskToStart = "T";
  f.cboDialups = "D";
  f.edtRFilename = "/r.dat";
  f.edtMessage = f.edtReminder = "m";
  f.edtServer = f.edtPOPUsername = f.edtPOPPassword = "p";
  f.edtSourceFile = f.edtDestFile = "/f";
  f.edtFTPHost = f.edtFTPUsername = f.edtLocal = f.edtRemote = "x";
  f.edtLoginHost = "h";
  f.edtFTPSource = f.edtFTPDest = "/r";
  f.edtDirectory = "/d";
  f.edtSMTPServer = f.edtSMTPUsername = f.edtSMTPTo = "s";
  f.memBody = "body";
  return f;
}

// The default caption repeats the text ValidatePage uses as kCantInsert, which is not visible from
// this file, so a change there must be copied here.
PageMessage Info(const char* text, const char* caption = "Can't Insert Step") {
  return {text, caption, kInfo};
}
PageMessage Warning(const char* text, const char* caption) {
  return {text, caption, kWarning};
}
// The expected text is whatever NotAnIntegerMessage produces, e.g. "'' is not a valid integer
// value" for an empty field.
PageMessage NotANumber(const char* text) {
  return {text, kNumberErrorCaption, MessageIcon::Error};
}

TEST(ValidatePage, TheFirstFailingCheckGivesItsMessage) {
  // Where a case breaks two fields, e.g. DDE topic and item or copy source and destination, the
  // expected message is the earlier check's, which shows that order decides.
  const std::vector<Case> cases{
      {kStart, [](auto& f) { f.edtCommandLine = "  "; },
       Info("You must select an application to execute first.")},
      {kDde, [](auto& f) { f.edtDDETopic = f.edtDDEItem = ""; },
       Info("You must enter a DDE Topic.")},
      {kScript, [](auto& f) { f.edtBASIC = " "; },
       Info("You must select an existing script, or create a new one.")},
      {kSound, [](auto& f) { f.edtSound = ""; }, Info("You must select a sound.")},
      {kSound,
       [](auto& f) {
         f.edtSound = "";
         // Stopping play skips the sound check, so an empty sound passes.
         f.rdoStopPlay = true;
       },
       std::nullopt},
      {kPause, [](auto& f) { f.cboDivision = ""; },
       Info("You must choose either minutes, seconds or milliseconds.")},
      {kPause, [](auto& f) { f.edtScalar = "0"; },
       Info("You must enter a total wait time greater than 0.")},
      {kPause, [](auto& f) { f.edtScalar = ""; }, NotANumber("'' is not a valid integer value")},
      {kFocus, [](auto& f) { f.cboWindows = ""; }, Info("You must enter a window name.")},
      {kSystem, [](auto& f) { f.edtUsername = ""; }, std::nullopt},
      {kKeystrokes, [](auto& f) { f.edtKeystrokes = ""; },
       Info("You must enter a combination of keystrokes.")},
      {kWaitWindow, [](auto& f) { f.cboWaitWindow = " "; },
       Info("You specify the window to wait for.")},
      {kWaitWindow, [](auto& f) { f.cboUnits = ""; },
       Info("You must specify minutes or seconds to wait.")},
      {kWaitWindow, [](auto& f) { f.edtHowLong = ""; },
       NotANumber("'' is not a valid integer value")},
      {kWaitWindow, [](auto& f) { f.edtCheckInterval = "0"; },
       Info("You must enter an interval time greater than 0.")},
      {kWaitWindow,
       [](auto& f) {
         // rdgAction 0 makes the task to start required.
         f.rdgAction = 0;
         f.cboTaskToStart = "";
       },
       Info("You must specify a task to start.")},
      {kWaitWindow,
       [](auto& f) {
         // Any other action skips that check, so an empty task passes.
         f.rdgAction = 1;
         f.cboTaskToStart = "";
       },
       std::nullopt},
      {kInternet, [](auto& f) { f.cboDialups = ""; }, Info("You must enter a dialup name.")},
      {kRecord, [](auto& f) { f.edtRFilename = ""; }, Info("", "Can't Insert Step")},
      {kOpen, [](auto& f) { f.edtCommandLine = ""; },
       Info("You must select a document to open first.")},
      {kPrint, [](auto& f) { f.edtCommandLine = ""; },
       Info("You must select a document to print first.")},
      {kMessage, [](auto& f) { f.edtMessage = ""; }, Info("You must enter a message to display.")},
      {kReminder, [](auto& f) { f.edtReminder = ""; },
       Info("You must enter reminder text before continuing.")},
      {kReminder, [](auto& f) { f.edtRewaitFor = ""; },
       NotANumber("'' is not a valid integer value")},
      {kCheckMail, [](auto& f) { f.edtPOPPassword = ""; },
       Info("You must supply your POP3 password.", "Missing Password")},
      {kCopy, [](auto& f) { f.edtSourceFile = f.edtDestFile = ""; },
       Info("You must specify a source file.", "Need a source file")},
      {kMove, [](auto& f) { f.edtDestFile = ""; },
       Info("You must specify a destination path or file.", "Need a destination.")},
      {kDelete, [](auto& f) { f.edtSourceFile = ""; },
       Info("You must specify a source path or file.", "Need a source.")},
      {kFtpUpload, [](auto& f) { f.edtFTPDest = ""; },
       Info("You must specify a destination path or file.", "Need a destination.")},
      {kFtpDelete, [](auto& f) { f.edtFTPSource = ""; },
       Info("You must specify a source path or file.", "Need a source.")},
      {kFtpQuickSend, [](auto& f) { f.edtFTPPort = ""; },
       Warning("You must specify a port.", "Missing port number.")},
      {kFtpQuickRetrieve, [](auto& f) { f.edtRemote = ""; },
       Warning("You must specify a remote file.", "Missing remote file.")},
      {kFtpLogin, [](auto& f) { f.edtLoginUsername = ""; },
       Warning("You must specify a username.", "Missing username.")},
      {kFtpLogin, [](auto& f) { f.edtLoginPort = "99999999999"; },
       NotANumber("'99999999999' is not a valid integer value")},
      {kChangeDir, [](auto& f) { f.edtDirectory = ""; },
       Info("You must specify a directory.", "Need a directory.")},
      {kComment, [](auto& f) { f.edtComment = ""; }, std::nullopt},
      {kLoop, [](auto& f) { f.edtLoop = "0"; },
       Warning("You must specify a number of loops greater than 0.", "Invalid Parameter")},
      {kLoop, [](auto& f) { f.edtLoop = "1"; }, std::nullopt},
      {kSendMail, [](auto& f) { f.edtSMTPTo = ""; },
       Warning("No To: address specified.  Please select a message recipient.", "No Recipient")},
      {kSendMail, [](auto& f) { f.memBody = ""; },
       Warning("You have not entered anything in the message.  Please enter something in the "
               "message body.",
               "No Message Body")},
  };
  for (const Case& c : cases) {
    // Each case starts from fresh fields, so a change made by one case cannot leak into the next.
    ParameterFields fields = Valid();
    c.set(fields);
    // Several cases share a page, so the trace gives the page number, while EXPECT_EQ shows the
    // two messages.
    SCOPED_TRACE("page " + std::to_string(static_cast<int>(c.page)));
    EXPECT_EQ(ValidatePage(c.page, fields), c.expected);
  }
  // This catches a page whose checks Valid() does not satisfy, including one added to StepPages
  // without a table case.
  for (const StepPage& page : StepPages()) {
    ParameterFields fields = Valid();
    EXPECT_EQ(ValidatePage(page.id, fields), std::nullopt) << static_cast<int>(page.id);
  }
}

TEST(ValidatePage, AnEmptyKeystrokePauseBecomesFifty) {
  ParameterFields fields = Valid();
  // The pause is filled in within the caller's fields, not in a copy, and the page then passes.
  fields.edtPause = "";
  EXPECT_EQ(ValidatePage(kKeystrokes, fields), std::nullopt);
  EXPECT_EQ(fields.edtPause, "50");
}

TEST(CheckReadsBack, RefusesValuesTheLineCannotCarry) {
  ParameterFields fields = Valid();
  // For a delete step the source is its only value, so the comma falls in the last value and the
  // read-back cuts it short.
  fields.edtSourceFile = "/t/a,b.txt";
  EXPECT_EQ(CheckReadsBack(kDelete, fields, BuildStepLine(kDelete, fields)),
            Info("The source \"/t/a,b.txt\" would be read back as \"\"/t/a\".  A step value "
                 "cannot contain a double quote, and the last value of a step cannot contain "
                 "a comma."));
  // A double quote is refused in any value; only the presence of a message is checked.
  fields.edtMessage = R"(say "hi")";
  EXPECT_NE(CheckReadsBack(kMessage, fields, BuildStepLine(kMessage, fields)), std::nullopt);

  // Commas are fine wherever another quoted value follows.
  fields.edtSourceFile = "/t/a,b.txt";
  // With a destination after it, the source is no longer the last value.
  fields.edtDestFile = "/u/";
  EXPECT_EQ(CheckReadsBack(kCopy, fields, BuildStepLine(kCopy, fields)), std::nullopt);
  // CheckReadsBack also passes a line that loads to no page or to another page, so this only shows
  // that the System step is not refused.
  fields.rdgWin = 1;
  EXPECT_EQ(CheckReadsBack(kSystem, fields, BuildStepLine(kSystem, fields)), std::nullopt);
}

}  // namespace
}  // namespace rv
