/*
 * Turns the editor's field values for one page into that page's step line, and lists the values
 * that line carries as labelled text. BuildStepLine picks the keyword and the fields for each page
 * and formats each field with Quoted, with Flag or bare. Line then joins the formatted fields
 * after the keyword. WrittenValues lists the same fields under readable labels, so that values
 * taken before writing and after loading the line back can be compared one by one. Both functions
 * depend only on their arguments, and kNone, like any page the switches do not handle, gives an
 * empty string or an empty list.
 */
#include "settings/step_line_writer.h"

#include <initializer_list>

#include "settings/parameter_fields.h"

namespace rv {
namespace {

using enum PageId;

// Puts the text between double quotes without changing it, so an empty field still takes its place
// as "".
std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// A checked box or chosen radio button is written as 1, anything else as 0.
std::string Flag(bool on) {
  return on ? "1" : "0";
}

// Joins already formatted parameters after the keyword.
std::string Line(std::string_view keyword, std::initializer_list<std::string> params) {
  // Commas go only between parameters, which the first flag ensures: Line("COPY", {"\"a\"",
  // "\"b\""}) gives COPY: "a","b", and an empty list leaves just the keyword, the colon and a
  // space.
  std::string line = std::string(keyword) + ": ";
  bool first = true;
  for (const std::string& param : params) {
    if (!first) line += ',';
    line += param;
    first = false;
  }
  return line;
}

// Both quick FTP pages write the same eight parameters from the same fields and differ only in
// keyword; the port goes bare, as a number.
std::string FtpQuick(std::string_view keyword, const ParameterFields& f) {
  return Line(keyword, {Quoted(f.edtFTPHost), Quoted(f.edtFTPUsername), Quoted(f.edtFTPPassword),
                        f.edtFTPPort, Quoted(f.edtLocal), Quoted(f.edtRemote),
                        Quoted(f.edtFTPLogFile), Flag(f.chkOverwrite)});
}

}  // namespace

std::string BuildStepLine(PageId page, const ParameterFields& f, const std::string& mail_file) {
  switch (page) {
    case kStart:
      return Line("START", {Quoted(f.edtCommandLine), Quoted(f.edtParams),
                            std::to_string(f.rdgWindowState), Quoted(f.edtDefaultDir)});
    case kDde:
      return Line("DDE", {Quoted(f.edtDDEName), Quoted(f.edtDDETopic), Quoted(f.edtDDEItem),
                          Flag(f.rdoExecute)});
    case kScript:
      return Line("SCRIPT", {Quoted(f.edtBASIC)});
    case kSound:
      // Stopping playback drops the sound name and the wait box and writes an empty name with 2,
      // whatever edtSound holds.
      if (f.rdoStopPlay) return "SOUND: \"\",2";
      return Line("SOUND", {Quoted(f.edtSound), Flag(f.chkWaitForSound)});
    case kPause:
      // Amount and unit are joined by a space, not a comma, so the interpreter reads them as a
      // single value such as "500 milliseconds".
      return "PAUSE: " + f.edtScalar + " " + f.cboDivision;
    case kFocus:
      // The window title goes unquoted and last, so a comma in it stays part of the one value.
      return "FOCUS: " + f.cboWindows;
    case kSystem:
      // Any non-zero choice gives the fixed log-out line, which carries no fields; a log-in line
      // starts with the bare word Login, followed by three quoted values.
      if (f.rdgWin != 0) return "OS: Logout";
      return Line("OS",
                  {"Login", Quoted(f.edtUsername), Quoted(f.edtPassword), Quoted(f.edtDomain)});
    case kKeystrokes:
      // The keystrokes go last and bare, so commas and quotes typed in them pass through
      // unchanged, as with a,b"c.
      return Line("SEND", {Flag(f.chkInsertPause), Quoted(f.edtPause), f.edtKeystrokes});
    case kWaitWindow:
      // The unit combo maps "seconds" to 0 and any other text to 1, and the task name is written
      // only for action 0. Action 2 with task "Backup" writes ,2,"" so the position stays.
      return Line("WAIT",
                  {Quoted(f.cboWaitWindow), f.edtHowLong, f.cboUnits == "seconds" ? "0" : "1",
                   f.edtCheckInterval, std::to_string(f.rdgAction),
                   Quoted(f.rdgAction == 0 ? f.cboTaskToStart : "")});
    case kInternet:
      return Line("INTERNET", {Quoted(f.cboDialups), Flag(f.rdoConnect)});
    case kRecord:
      return Line("RECORD", {Quoted(f.edtRFilename)});
    case kOpen:
      return Line("OPEN", {Quoted(f.edtCommandLine)});
    case kPrint:
      return Line("PRINT", {Quoted(f.edtCommandLine)});
    case kMessage:
      return Line("MESSAGE", {Quoted(f.edtMessage), Flag(f.chkWaitForAck)});
    case kReminder:
      return Line("REMINDER", {Quoted(f.edtReminder), f.edtRewaitFor});
    case kCheckMail:
      return Line("POP", {Quoted(f.edtServer), Quoted(f.edtPOPUsername), Quoted(f.edtPOPPassword),
                          std::to_string(f.rdgWaitingMail), std::to_string(f.rdgNoWaitingMail)});
    case kCopy:
      return Line("COPY", {Quoted(f.edtSourceFile), Quoted(f.edtDestFile)});
    case kRename:
      return Line("RENAME", {Quoted(f.edtSourceFile), Quoted(f.edtDestFile)});
    case kMove:
      return Line("MOVE", {Quoted(f.edtSourceFile), Quoted(f.edtDestFile)});
    case kFtpQuickSend:
      return FtpQuick("FTPUPLOAD", f);
    case kFtpQuickRetrieve:
      return FtpQuick("FTPDOWNLOAD", f);
    case kDelete:
      return Line("DELETE", {Quoted(f.edtSourceFile)});
    case kMakeDir:
      return Line("MAKEDIR", {Quoted(f.edtSourceFile)});
    case kRemoveDir:
      return Line("REMDIR", {Quoted(f.edtSourceFile)});
    case kFtpRename:
      return Line("FTPRENAME", {Quoted(f.edtFTPSource), Quoted(f.edtFTPDest)});
    case kFtpDelete:
      return Line("FTPDELETE", {Quoted(f.edtFTPSource)});
    case kFtpMakeDir:
      return Line("FTPMAKEDIR", {Quoted(f.edtFTPSource)});
    case kFtpRemoveDir:
      return Line("FTPREMDIR", {Quoted(f.edtFTPSource)});
    case kFtpLogin:
      return Line("FTPLOGIN",
                  {Quoted(f.edtLoginHost), Quoted(f.edtLoginUsername), Quoted(f.edtLoginPassword),
                   f.edtLoginPort, Quoted(f.edtFTPLogFilename), Flag(f.chkFTPLogOverwrite)});
    case kFtpUpload:
      return Line("FTPUPLOADEX", {Quoted(f.edtFTPSource), Quoted(f.edtFTPDest),
                                  std::to_string(f.rdoTransferType)});
    case kFtpDownload:
      return Line("FTPDNLOADEX", {Quoted(f.edtFTPSource), Quoted(f.edtFTPDest),
                                  std::to_string(f.rdoTransferType)});
    case kFtpChangeDir:
      return Line("FTPCD", {Quoted(f.edtDirectory)});
    case kChangeDir:
      return Line("CD", {Quoted(f.edtDirectory)});
    case kComment:
      return Line("REM", {Quoted(f.edtComment)});
    case kLoop:
      // The loop page writes the closing ENDLOOP line, with the count bare.
      return "ENDLOOP: " + f.edtLoop;
    case kSendMail:
      // The body file comes from mail_file, not from the fields, and is written as "" when the
      // caller passes none.
      return Line("SMTP", {Quoted(f.edtSMTPServer), Quoted(f.edtSMTPUsername), Quoted(f.edtSMTPTo),
                           Quoted(f.edtSMTPCC), Quoted(f.edtSMTPSubject), Quoted(mail_file)});
    case kNone:
      break;
  }
  // Only kNone, or a page value the switch does not list, gets here, and the result is an empty
  // line.
  return {};
}

// The labels are string literals, so the string_view labels never dangle. Only the fields the
// page's line carries are listed, so a comparison skips the fields the page ignores.
std::vector<WrittenValue> WrittenValues(PageId page, const ParameterFields& f) {
  switch (page) {
    case kStart:
      return {{"command line", f.edtCommandLine},
              {"parameters", f.edtParams},
              {"window state", std::to_string(f.rdgWindowState)},
              {"default directory", f.edtDefaultDir}};
    case kDde:
      return {{"DDE name", f.edtDDEName},
              {"DDE topic", f.edtDDETopic},
              {"DDE item", f.edtDDEItem},
              {"DDE execute", Flag(f.rdoExecute)}};
    case kScript:
      return {{"script", f.edtBASIC}};
    case kSound:
      // The sound name is not written when stopping, so it is left out of the comparison too.
      if (f.rdoStopPlay) return {{"stop", "1"}};
      return {{"sound", f.edtSound}, {"wait for the sound", Flag(f.chkWaitForSound)}};
    case kPause:
      return {{"wait time", f.edtScalar}, {"unit", f.cboDivision}};
    case kFocus:
      return {{"window title", f.cboWindows}};
    case kSystem:
      // The log-out line holds no values, so nothing is compared for it.
      if (f.rdgWin != 0) return {};
      return {{"user name", f.edtUsername}, {"password", f.edtPassword}, {"domain", f.edtDomain}};
    case kKeystrokes:
      return {{"pause first", Flag(f.chkInsertPause)},
              {"pause", f.edtPause},
              {"keystrokes", f.edtKeystrokes}};
    case kWaitWindow: {
      std::vector<WrittenValue> values{{"window title", f.cboWaitWindow},
                                       {"wait time", f.edtHowLong},
                                       {"unit", f.cboUnits == "seconds" ? "seconds" : "minutes"},
                                       {"check interval", f.edtCheckInterval},
                                       {"action", std::to_string(f.rdgAction)}};
      // The task counts only for action 0, matching the empty task the line holds for the other
      // actions.
      if (f.rdgAction == 0) values.push_back({"task to start", f.cboTaskToStart});
      return values;
    }
    case kInternet:
      return {{"dial-up", f.cboDialups}, {"connect", Flag(f.rdoConnect)}};
    case kRecord:
      return {{"recording file", f.edtRFilename}};
    case kOpen:
    case kPrint:
      // Open and Print share the command-line field.
      return {{"document", f.edtCommandLine}};
    case kMessage:
      return {{"message", f.edtMessage}, {"bring to front", Flag(f.chkWaitForAck)}};
    case kReminder:
      return {{"reminder", f.edtReminder}, {"re-show minutes", f.edtRewaitFor}};
    case kCheckMail:
      return {{"POP server", f.edtServer},
              {"user name", f.edtPOPUsername},
              {"password", f.edtPOPPassword},
              {"mail waiting", std::to_string(f.rdgWaitingMail)},
              {"no mail waiting", std::to_string(f.rdgNoWaitingMail)}};
    case kCopy:
    case kRename:
    case kMove:
      return {{"source", f.edtSourceFile}, {"destination", f.edtDestFile}};
    case kDelete:
    case kMakeDir:
    case kRemoveDir:
      return {{"source", f.edtSourceFile}};
    case kFtpQuickSend:
    case kFtpQuickRetrieve:
      return {{"host", f.edtFTPHost},         {"user name", f.edtFTPUsername},
              {"password", f.edtFTPPassword}, {"port", f.edtFTPPort},
              {"local file", f.edtLocal},     {"remote file", f.edtRemote},
              {"log file", f.edtFTPLogFile},  {"overwrite", Flag(f.chkOverwrite)}};
    case kFtpRename:
      return {{"source", f.edtFTPSource}, {"destination", f.edtFTPDest}};
    case kFtpDelete:
    case kFtpMakeDir:
    case kFtpRemoveDir:
      return {{"source", f.edtFTPSource}};
    case kFtpUpload:
    case kFtpDownload:
      return {{"source", f.edtFTPSource},
              {"destination", f.edtFTPDest},
              {"transfer type", std::to_string(f.rdoTransferType)}};
    case kFtpLogin:
      return {{"host", f.edtLoginHost},          {"user name", f.edtLoginUsername},
              {"password", f.edtLoginPassword},  {"port", f.edtLoginPort},
              {"log file", f.edtFTPLogFilename}, {"overwrite log", Flag(f.chkFTPLogOverwrite)}};
    case kFtpChangeDir:
    case kChangeDir:
      return {{"directory", f.edtDirectory}};
    case kComment:
      return {{"comment", f.edtComment}};
    case kLoop:
      return {{"loop count", f.edtLoop}};
    // The body file is not a field, so it is not listed; a load reports it in
    // LoadedStep::mail_file.
    case kSendMail:
      return {{"server", f.edtSMTPServer},
              {"sender", f.edtSMTPUsername},
              {"recipient", f.edtSMTPTo},
              {"copy recipient", f.edtSMTPCC},
              {"subject", f.edtSMTPSubject}};
    case kNone:
      break;
  }
  return {};
}

}  // namespace rv
