/*
 * Checks a step page's fields before its line is written, and checks that the written line loads
 * back to the same values. ValidatePage runs the page's checks through a Checker that keeps only
 * the first failure, so the order of the calls in each case decides which message the user sees.
 * CheckReadsBack loads the line into a copy of the fields with LoadStepLine. It then compares
 * WrittenValues of the original and the copy position by position. Both return no message when the
 * page may go ahead.
 */
#include "settings/step_page_checks.h"

#include "common/step_line.h"
#include "settings/parameter_fields.h"
#include "settings/step_line_loader.h"
#include "settings/step_line_writer.h"

namespace rv {
namespace {

using enum PageId;

constexpr const char* kCantInsert = "Can't Insert Step";

// Every byte at or below space counts as blank, and an empty string is blank. The unsigned char
// keeps bytes above 127 from turning negative, so "  " and "\t" are blank but a UTF-8 "é" is not.
bool Blank(const std::string& text) {
  for (unsigned char c : text) {
    if (c > ' ') return false;
  }
  return true;
}

// ValidatePage ignores the bools the checks return and reads only `failure`, which later checks
// never overwrite.
struct Checker {
  std::optional<PageMessage> failure;

  // True while no check has failed yet.
  bool Fail(const std::string& text, const std::string& caption = kCantInsert,
            MessageIcon icon = MessageIcon::Information) {
    // Returns false so that it can end an `||` chain in the checks below.
    failure = PageMessage{text, caption, icon};
    return false;
  }
  bool Trimmed(const std::string& field, const std::string& text,
               const std::string& caption = kCantInsert,
               MessageIcon icon = MessageIcon::Information) {
    // Short-circuits on a stored failure, so an earlier message is kept. A field of only spaces
    // fails here, e.g. " " for a script.
    return failure || !Blank(field) || Fail(text, caption, icon);
  }
  bool Empty(const std::string& field, const std::string& text,
             const std::string& caption = kCantInsert,
             MessageIcon icon = MessageIcon::Information) {
    // Only the empty string fails here; a single space passes, unlike Trimmed.
    return failure || !field.empty() || Fail(text, caption, icon);
  }
  // A whole number; at least `minimum` when a message is given for less.
  bool Number(const std::string& field, int minimum = 0, const std::string& text = {},
              const std::string& caption = kCantInsert,
              MessageIcon icon = MessageIcon::Information) {
    if (failure) return false;
    // The test expects "99999999999", which is outside the int range, to fail here, the same as
    // "".
    Result<int> value = ParseInteger(field);
    // A value that does not convert always fails with the error caption and icon, whatever
    // `minimum` is.
    if (!value) return Fail(NotAnIntegerMessage(field), kNumberErrorCaption, MessageIcon::Error);
    // With no `text` only convertibility is checked, so "0" or "-5" pass. Pause "0" with minimum
    // 1: 0 < 1, so the wait-time message is used.
    return text.empty() || *value >= minimum || Fail(text, caption, icon);
  }
};

}  // namespace

// `f` is not const because the keystrokes page can fill in its pause. Pages without a case of
// their own, and kNone, pass.
std::optional<PageMessage> ValidatePage(PageId page, ParameterFields& f) {
  Checker c;
  constexpr MessageIcon kWarning = MessageIcon::Warning;
  switch (page) {
    case kStart:
      c.Trimmed(f.edtCommandLine, "You must select an application to execute first.");
      break;
    case kDde:
      c.Trimmed(f.edtDDEName, "You must enter a DDE Name.");
      c.Trimmed(f.edtDDETopic, "You must enter a DDE Topic.");
      c.Trimmed(f.edtDDEItem, "You must enter a DDE Item.");
      break;
    case kScript:
      c.Trimmed(f.edtBASIC, "You must select an existing script, or create a new one.");
      break;
    case kSound:
      // When rdoStopPlay is set the sound field is not checked at all.
      if (!f.rdoStopPlay) c.Trimmed(f.edtSound, "You must select a sound.");
      break;
    case kPause:
      // The division is checked before the scalar, so an empty division wins over a bad scalar.
      c.Empty(f.cboDivision, "You must choose either minutes, seconds or milliseconds.");
      c.Number(f.edtScalar, 1, "You must enter a total wait time greater than 0.");
      break;
    case kFocus:
      c.Empty(f.cboWindows, "You must enter a window name.");
      break;
    case kKeystrokes:
      c.Empty(f.edtKeystrokes, "You must enter a combination of keystrokes.");
      // The default is filled in only if the keystrokes check passed, so a failing step leaves the
      // pause as typed. "" becomes "50" and then parses.
      if (!c.failure && f.edtPause.empty()) f.edtPause = "50";
      c.Number(f.edtPause);
      break;
    case kWaitWindow:
      c.Trimmed(f.cboWaitWindow, "You specify the window to wait for.");
      c.Trimmed(f.cboUnits, "You must specify minutes or seconds to wait.");
      // An empty wait time would write a line that no run can read.
      c.Number(f.edtHowLong);
      // The interval must parse and be at least 1.
      c.Number(f.edtCheckInterval, 1, "You must enter an interval time greater than 0.");
      // A task to start is required only when rdgAction is 0.
      if (f.rdgAction == 0) c.Trimmed(f.cboTaskToStart, "You must specify a task to start.");
      break;
    case kInternet:
      c.Trimmed(f.cboDialups, "You must enter a dialup name.");
      break;
    case kRecord:
      // Fails with an empty text, which the header marks as failing without a word. A name of only
      // spaces passes, since only emptiness is tested.
      if (f.edtRFilename.empty()) c.Fail("");
      break;
    case kOpen:
      c.Trimmed(f.edtCommandLine, "You must select a document to open first.");
      break;
    case kPrint:
      c.Trimmed(f.edtCommandLine, "You must select a document to print first.");
      break;
    case kMessage:
      c.Trimmed(f.edtMessage, "You must enter a message to display.");
      break;
    case kReminder:
      c.Trimmed(f.edtReminder, "You must enter reminder text before continuing.");
      c.Number(f.edtRewaitFor);
      break;
    case kCheckMail:
      // Uses Empty, so server, user and password of only spaces pass. All three share the caption.
      c.Empty(f.edtServer, "You must supply your POP3 server address.", "Missing Password");
      c.Empty(f.edtPOPUsername, "You must supply your POP3 username.", "Missing Password");
      c.Empty(f.edtPOPPassword, "You must supply your POP3 password.", "Missing Password");
      break;
    case kCopy:
    case kRename:
    case kMove:
      c.Empty(f.edtSourceFile, "You must specify a source file.", "Need a source file");
      c.Empty(f.edtDestFile, "You must specify a destination path or file.", "Need a destination.");
      break;
    case kDelete:
    case kMakeDir:
    case kRemoveDir:
      c.Empty(f.edtSourceFile, "You must specify a source path or file.", "Need a source.");
      break;
    case kFtpRename:
    case kFtpUpload:
    case kFtpDownload:
      c.Empty(f.edtFTPSource, "You must specify a source file.", "Need a source file");
      c.Empty(f.edtFTPDest, "You must specify a destination path or file.", "Need a destination.");
      break;
    case kFtpDelete:
    case kFtpMakeDir:
    case kFtpRemoveDir:
      c.Empty(f.edtFTPSource, "You must specify a source path or file.", "Need a source.");
      break;
    case kFtpQuickSend:
    case kFtpQuickRetrieve:
      // The port is tested for emptiness before it is parsed, so an empty port gets this warning
      // rather than the number error.
      c.Empty(f.edtFTPHost, "You must specify a FTP server.", "Missing FTP Server.", kWarning);
      c.Empty(f.edtFTPUsername, "You must specify a username.", "Missing username.", kWarning);
      c.Empty(f.edtFTPPort, "You must specify a port.", "Missing port number.", kWarning);
      c.Empty(f.edtLocal, "You must specify a local file.", "Missing local file.", kWarning);
      c.Empty(f.edtRemote, "You must specify a remote file.", "Missing remote file.", kWarning);
      c.Number(f.edtFTPPort);
      break;
    case kFtpLogin:
      c.Empty(f.edtLoginHost, "You must specify a FTP server.", "Missing FTP Server.", kWarning);
      c.Empty(f.edtLoginUsername, "You must specify a username.", "Missing username.", kWarning);
      c.Empty(f.edtLoginPort, "You must specify a port.", "Missing port number.", kWarning);
      c.Number(f.edtLoginPort);
      break;
    case kFtpChangeDir:
    case kChangeDir:
      c.Empty(f.edtDirectory, "You must specify a directory.", "Need a directory.");
      break;
    case kLoop:
      // At least one loop; unlike the other minimums this one uses a warning icon and its own
      // caption.
      c.Number(f.edtLoop, 1, "You must specify a number of loops greater than 0.",
               "Invalid Parameter", kWarning);
      break;
    case kSendMail:
      c.Empty(f.edtSMTPServer, "Please specify the mail server to use to deliver the message.",
              "No SMTP Server Specified", kWarning);
      c.Empty(f.edtSMTPUsername, "You must specify a return address for your message.",
              "No Return Address", kWarning);
      c.Empty(f.edtSMTPTo, "No To: address specified.  Please select a message recipient.",
              "No Recipient", kWarning);
      c.Empty(f.memBody,
              "You have not entered anything in the message.  Please enter something in the "
              "message body.",
              "No Message Body", kWarning);
      break;
    // These pages have no required fields.
    case kSystem:
    case kComment:
    case kNone:
      break;
  }
  return c.failure;
}

std::optional<PageMessage> CheckReadsBack(PageId page, const ParameterFields& fields,
                                          const std::string& line) {
  // The load writes into `back` only, so the caller's fields are left as typed.
  ParameterFields back = fields;
  Result<std::optional<LoadedStep>> loaded = LoadStepLine(line, back);
  // A line that does not load at all is refused, with the loader's error as text.
  if (!loaded) return PageMessage{loaded.error(), kCantInsert, MessageIcon::Information};
  // A fixed line (the log-out) has nothing to read back.
  if (!*loaded || (*loaded)->page != page) return std::nullopt;
  // Both lists come from the same page, so position i names the same value in each.
  const std::vector<WrittenValue> meant = WrittenValues(page, fields);
  const std::vector<WrittenValue> read = WrittenValues(page, back);
  // Only as many values as the shorter list holds are compared. The first mismatch names the
  // value's label and both texts; e.g. the test expects a Delete source "/t/a,b.txt" to come back
  // as "\"/t/a".
  for (std::size_t i = 0; i < meant.size() && i < read.size(); ++i) {
    if (meant[i] == read[i]) continue;
    return PageMessage{"The " + std::string(meant[i].label) + " \"" + meant[i].text +
                           "\" would be read back as \"" + read[i].text +
                           "\".  A step value cannot contain a double quote, and the last "
                           "value of a step cannot contain a comma.",
                       kCantInsert, MessageIcon::Information};
  }
  return std::nullopt;
}

}  // namespace rv
