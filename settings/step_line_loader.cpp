/*
 * Turns a saved step line back into the editor's fields. LoadStepLine splits the line, lets Load
 * fill a copy of the fields for the page its keyword names, and copies the result back only on
 * success. Most pages read their parameters in order with NextParam; a few use a dedicated scanner
 * or take the raw text. Bad numbers or unreadable text throw LoadError, which becomes an error
 * result and leaves the fields untouched. Unknown keywords and the fixed system commands give
 * nullopt, because they have no page to edit.
 */
#include "settings/step_line_loader.h"

#include "common/step_line.h"
#include "settings/parameter_fields.h"

namespace rv {
namespace {

using enum PageId;

// Thrown inside the loader only; LoadStepLine turns it into an error.
struct LoadError {
  std::string message;
};

// Throws instead of returning, so a single bad number ends the whole load.
int Number(const std::string& text) {
  Result<int> value = ParseInteger(text);
  if (!value) throw LoadError{NotAnIntegerMessage(text)};
  return *value;
}

// A scanned line without the closing quote of a text value.
template <typename Fields>
Fields Scanned(Result<Fields> scanned) {
  // Unwraps the scan or throws, giving a message like "The step cannot be read: <reason>.".
  if (!scanned) throw LoadError{"The step cannot be read: " + scanned.error() + "."};
  return std::move(*scanned);
}

bool NonZero(const std::string& text) {
  return Number(text) != 0;
}

// A radio group set beyond its items selects the last one, as the dialog's
// radio groups do.
int Index(const std::string& text, int count) {
  // With count 3: "5" gives 2, "1" stays 1, "-1" stays -1 (nothing selected) and "-4" gives -1.
  int index = Number(text);
  if (index < -1) return -1;
  return index >= count ? count - 1 : index;
}

std::optional<LoadedStep> Load(const StepLine& split, ParameterFields& f) {
  const StepPage* page = PageForKeyword(split.keyword);
  if (page == nullptr) return std::nullopt;
  // Every page starts with no mail file and no log-in form; the cases below set either one only
  // where it applies.
  LoadedStep loaded{page->id, {}, false};
  // next() takes parameters from this copy one at a time, so the order of the next() calls must
  // follow the order of fields in the line.
  std::string rest = split.params;
  auto next = [&rest] { return NextParam(rest); };

  switch (page->id) {
    case kSendMail:
      f.edtSMTPServer = next();
      f.edtSMTPUsername = next();
      f.edtSMTPTo = next();
      f.edtSMTPCC = next();
      f.edtSMTPSubject = next();
      // The sixth parameter is the name of the body file, kept for the caller; the body text
      // itself is not read here and the field is cleared.
      loaded.mail_file = next();
      f.memBody.clear();
      break;
    case kLoop:
      f.edtLoop = next();
      break;
    case kComment:
      // Comments are never run, so their text is read whole: a comma or a
      // quote in it stays.
      f.edtComment = QuotedWholeText(split.params);
      break;
    case kFtpChangeDir:
    case kChangeDir:
      f.edtDirectory = next();
      break;
    case kFtpQuickSend:
    case kFtpQuickRetrieve:
      f.edtFTPHost = next();
      f.edtFTPUsername = next();
      f.edtFTPPassword = next();
      f.edtFTPPort = next();
      f.edtLocal = next();
      f.edtRemote = next();
      f.edtFTPLogFile = next();
      f.chkOverwrite = NonZero(next());
      break;
    case kFtpLogin:
      f.edtLoginHost = next();
      f.edtLoginUsername = next();
      f.edtLoginPassword = next();
      f.edtLoginPort = next();
      f.edtFTPLogFilename = next();
      f.chkFTPLogOverwrite = NonZero(next());
      break;
    case kFtpRename:
      f.edtFTPSource = next();
      f.edtFTPDest = next();
      break;
    case kFtpUpload:
    case kFtpDownload:
      f.edtFTPSource = next();
      f.edtFTPDest = next();
      f.rdoTransferType = Index(next(), 3);
      break;
    case kFtpDelete:
    case kFtpRemoveDir:
    case kFtpMakeDir:
      f.edtFTPSource = next();
      break;
    case kRecord:
      f.edtRFilename = next();
      break;
    case kSound: {
      SoundFields sound = Scanned(ScanSound(split.params));
      f.edtSound = sound.file;
      // Mode "2" means stop; the wait box is set only for other modes, so with "2" it keeps its
      // earlier value.
      f.rdoStopPlay = sound.mode == "2";
      if (!f.rdoStopPlay) f.chkWaitForSound = sound.mode == "1";
      break;
    }
    case kCopy:
    case kRename:
    case kMove:
      f.edtSourceFile = next();
      f.edtDestFile = next();
      break;
    case kDelete:
    case kMakeDir:
    case kRemoveDir:
      f.edtSourceFile = next();
      break;
    case kWaitWindow: {
      WaitFields wait = Scanned(ScanWait(split.params));
      f.cboWaitWindow = wait.title;
      f.edtHowLong = wait.timeout;
      // Only "0" means seconds; any other unit text reads as minutes.
      f.cboUnits = wait.unit == "0" ? "seconds" : "minutes";
      f.edtCheckInterval = wait.interval;
      f.rdgAction = Index(wait.outcome, 3);
      // The task to start applies only to action 0 and is cleared for the others.
      f.cboTaskToStart = f.rdgAction == 0 ? wait.task : "";
      break;
    }
    case kKeystrokes:
      f.chkInsertPause = NonZero(next());
      f.edtPause = next();
      // The keystrokes are whatever is left after the two leading parameters, unsplit, so commas
      // in them are kept.
      f.edtKeystrokes = rest;
      break;
    case kInternet: {
      InternetFields internet = Scanned(ScanInternet(split.params));
      f.cboDialups = internet.connection;
      f.rdoConnect = internet.flag == "1";
      break;
    }
    case kDde:
      f.edtDDEName = next();
      f.edtDDETopic = next();
      f.edtDDEItem = next();
      // Never read by a run, so a damaged flag does not stop the editing.
      f.rdoExecute = next() != "0";
      break;
    case kStart: {
      f.edtCommandLine = next();
      f.edtParams = next();
      f.rdgWindowState = Index(next(), 4);
      std::string directory = next();
      // A directory of "0" means no default directory.
      f.edtDefaultDir = directory == "0" ? "" : directory;
      break;
    }
    case kOpen:
    case kPrint:
      f.edtCommandLine = QuotedWholeText(split.params);
      break;
    case kScript:
      f.edtBASIC = QuotedWholeText(split.params);
      break;
    case kMessage:
      f.edtMessage = next();
      // A run brings the box to the front for anything but "0".
      f.chkWaitForAck = next() != "0";
      break;
    case kReminder:
      f.edtReminder = next();
      f.edtRewaitFor = next();
      break;
    case kPause: {
      std::size_t blank = split.params.find(' ');
      // "5 seconds" splits at the first blank into "5" and "seconds"; without a blank the whole
      // text is the amount and the unit is empty.
      f.edtScalar = split.params.substr(0, blank);
      f.cboDivision = blank == std::string::npos ? "" : split.params.substr(blank + 1);
      break;
    }
    case kFocus:
      // A run focuses the window named by the whole text, commas included.
      f.cboWindows = split.params;
      break;
    case kCheckMail:
      f.edtServer = next();
      f.edtPOPUsername = next();
      f.edtPOPPassword = next();
      f.rdgWaitingMail = Index(next(), 2);
      f.rdgNoWaitingMail = Index(next(), 2);
      break;
    case kSystem: {
      // A run takes the log-in form by its first word; only the other
      // texts are the fixed commands.
      if (IsLoginForm(split.params)) {
        LoginFields login = Scanned(ScanLogin(split.params));
        f.rdgWin = 0;
        f.edtUsername = login.user;
        f.edtPassword = login.password;
        f.edtDomain = login.domain;
        loaded.login_form = true;
        break;
      }
      for (std::string_view fixed :
           {"Reboot Computer", "Shutdown Windows", "Shutdown Runvane", "Logout"}) {
        // Any text containing one of the four fixed commands has no page, so nullopt is returned
        // and the caller's fields stay as they were.
        if (split.params.find(fixed) != std::string::npos) return std::nullopt;
      }
      break;
    }
    case kNone:
      return std::nullopt;
  }
  return loaded;
}

}  // namespace

// For example, "x" gives "'x' is not a valid integer value".
std::string NotAnIntegerMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid integer value";
}

Result<std::optional<LoadedStep>> LoadStepLine(std::string_view line, ParameterFields& fields) {
  StepLine split = SplitStepLine(line);
  // Load writes into this copy, so a throw halfway through the cases, or a nullopt result, never
  // leaves the caller's fields half filled.
  ParameterFields loaded_fields = fields;
  try {
    std::optional<LoadedStep> loaded = Load(split, loaded_fields);
    if (loaded) fields = std::move(loaded_fields);
    return loaded;
  } catch (const LoadError& error) {
    return MakeError(error.message);
  }
}

}  // namespace rv
