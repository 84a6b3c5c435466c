/*
 * Holds a static table with one row per step page: its PageId, an entry text, the keyword its step
 * lines start with, and two further captions. PageForEntry, PageForId and PageForKeyword look rows
 * up by linear scan. Each returns a pointer into the constexpr table, valid for the whole program,
 * or nullptr when no row matches. ResetForNewStep clears or sets defaults in the ParameterFields a
 * page uses and leaves every other field as it was.
 */
#include "settings/step_page.h"

#include <array>

#include "settings/parameter_fields.h"

namespace rv {
namespace {

using enum PageId;

// The kSystem row has an empty entry, and the loop row's keyword is ENDLOOP, so a BEGINLOOP
// keyword finds no page; entries and keywords are each distinct across the 36 rows.
constexpr std::array<StepPage, 36> kPages{{
    {kStart, "Start an application", "START", "Start an application", "Start An Application"},
    {kDde, "DDE Command", "DDE", "DDE Command", "DDE Commands"},
    {kScript, "Run a BASIC script", "SCRIPT", "Run an Runvane Basic Script", "BASIC Scripting"},
    {kSound, "Play a sound", "SOUND", "Play a sound", "Play a sound"},
    {kPause, "Pause", "PAUSE", "Wait", "Pause"},
    {kFocus, "Focus a window", "FOCUS", "Focus a window", "Focus a Window"},
    {kSystem, "", "OS", "OS Commands", "OS Commands"},
    {kKeystrokes, "Send keystrokes", "SEND", "Send keystrokes", "Send keystrokes"},
    {kWaitWindow, "Wait for a window", "WAIT", "Wait for a window", "Wait for a window"},
    {kInternet, "Dial-up", "INTERNET", "Internet Commands", "Internet Commands"},
    {kRecord, "Record events", "RECORD", "Record events", "Record Events"},
    {kOpen, "Open a document", "OPEN", "Open a document", "Open A Document"},
    {kPrint, "Print a document", "PRINT", "Print a document", "Print a document"},
    {kMessage, "Message", "MESSAGE", "Display a message", "Display a message"},
    {kReminder, "Reminder", "REMINDER", "Display a reminder", "Display a reminder"},
    {kCheckMail, "Check for mail", "POP", "Check for mail", "Check for mail"},
    {kCopy, "Copy a file", "COPY", "Copy a file", "Copy a file"},
    {kRename, "Rename a file", "RENAME", "Rename a file", "Rename a file"},
    {kMove, "Move a file", "MOVE", "Move a file", "Move a file"},
    {kFtpQuickSend, "FTP Quick Send", "FTPUPLOAD", "FTP Upload", "FTP Upload"},
    {kFtpQuickRetrieve, "FTP Quick Retrieve", "FTPDOWNLOAD", "FTP Download", "FTP Download"},
    {kDelete, "Delete a file", "DELETE", "Delete a file", "Delete a file"},
    {kMakeDir, "Create a directory", "MAKEDIR", "Create a directory", "Create a directory"},
    {kRemoveDir, "Remove a directory", "REMDIR", "Remove a directory", "Remove a directory"},
    {kFtpRename, "FTP Rename", "FTPRENAME", "FTP Rename File", "FTP Rename File"},
    {kFtpDelete, "FTP Delete", "FTPDELETE", "FTP Delete File", "FTP Delete File(s)"},
    {kFtpMakeDir, "FTP Make Directory", "FTPMAKEDIR", "FTP Create Directory",
     "FTP Create Directory"},
    {kFtpRemoveDir, "FTP Remove Directory", "FTPREMDIR", "FTP Remove Directory",
     "FTP Remove Directory"},
    {kFtpLogin, "FTP Login", "FTPLOGIN", "FTP Login", "FTP Login"},
    {kFtpUpload, "FTP Upload", "FTPUPLOADEX", "FTP Upload File(s)", "FTP Upload File(s)"},
    {kFtpDownload, "FTP Download", "FTPDNLOADEX", "FTP Download Files(s)", "FTP Download File(s)"},
    {kFtpChangeDir, "FTP Change Directory", "FTPCD", "Change FTP Directory",
     "Change FTP Directory"},
    {kChangeDir, "Change directory", "CD", "Change Current Directory", "Change Current Directory"},
    {kComment, "Comment", "REM", "Comment Your Task", "Comment Your Task"},
    {kLoop, "Loop", "ENDLOOP", "Loop", "Loop"},
    {kSendMail, "Send Message", "SMTP", "Send An SMTP Message", "Send An SMTP Message"},
}};

}  // namespace

// Exposes the table as a read-only span without copying it.
std::span<const StepPage> StepPages() {
  return kPages;
}

const StepPage* PageForEntry(std::string_view entry) {
  // Without this test an empty entry would match the kSystem row, whose entry is empty.
  if (entry.empty()) return nullptr;
  for (const StepPage& page : kPages) {
    // The first match wins; since entries are distinct, at most one row can match.
    if (page.entry == entry) return &page;
  }
  return nullptr;
}

const StepPage* PageForId(PageId id) {
  for (const StepPage& page : kPages) {
    if (page.id == id) return &page;
  }
  return nullptr;
}

const StepPage* PageForKeyword(std::string_view keyword) {
  for (const StepPage& page : kPages) {
    // The comparison is exact and the keyword has no colon, so "SMTP" finds the Send Message page
    // and "SMTP:" finds nothing.
    if (page.keyword == keyword) return &page;
  }
  return nullptr;
}

// Pages sharing a case list reset the same fields; pages with no case, such as kDde, kFocus or
// kFtpLogin, keep their fields through the default branch.
void ResetForNewStep(PageId page, ParameterFields& f) {
  switch (page) {
    case kStart:
      f.edtCommandLine.clear();
      f.edtParams.clear();
      f.edtDefaultDir.clear();
      f.rdgWindowState = 0;
      break;
    case kOpen:
    case kPrint:
      f.edtCommandLine.clear();
      f.edtDefaultDir.clear();
      f.rdgWindowState = 0;
      break;
    case kSound:
      f.edtSound.clear();
      break;
    case kPause:
      // Pause and wait-for-window get a unit word rather than an empty field.
      f.cboDivision = "seconds";
      break;
    case kWaitWindow:
      f.cboUnits = "seconds";
      break;
    case kCopy:
    case kRename:
    case kMove:
    case kDelete:
    case kMakeDir:
    case kRemoveDir:
      f.edtSourceFile.clear();
      f.edtDestFile.clear();
      break;
    case kFtpRename:
    case kFtpDelete:
    case kFtpMakeDir:
    case kFtpRemoveDir:
    case kFtpUpload:
    case kFtpDownload:
      f.edtFTPSource.clear();
      f.edtFTPDest.clear();
      break;
    case kFtpChangeDir:
    case kChangeDir:
      f.edtDirectory.clear();
      break;
    case kComment:
      f.edtComment.clear();
      break;
    case kLoop:
      // The loop count starts at "1", not empty.
      f.edtLoop = "1";
      break;
    // All six mail fields are cleared, the body included.
    case kSendMail:
      f.edtSMTPServer.clear();
      f.edtSMTPUsername.clear();
      f.edtSMTPTo.clear();
      f.edtSMTPCC.clear();
      f.edtSMTPSubject.clear();
      f.memBody.clear();
      break;
    default:
      break;
  }
}

}  // namespace rv
