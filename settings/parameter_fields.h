#pragma once

// What the controls of the step parameter editor hold, by control name, so
// that lines can be built, loaded and checked without widgets. Texts are as
// typed; a drop-down list holds the text of its selected entry ("" when none
// is selected); a radio group holds its index. The initial values are those
// the dialog starts with.

#include <string>

namespace rv {

struct ParameterFields {
  // Start an application, open or print a document.
  std::string edtCommandLine;
  std::string edtParams;
  std::string edtDefaultDir;
  int rdgWindowState = 0;  // 0 Normal, 1 Maximized, 2 Minimized, 3 Hidden

  // DDE command. The request/execute choice is written but never read.
  std::string edtDDEName;
  std::string edtDDETopic;
  std::string edtDDEItem;
  bool rdoExecute = false;

  std::string edtBASIC;

  // Play a sound or stop the last one.
  bool rdoStopPlay = false;
  std::string edtSound;
  bool chkWaitForSound = true;

  // Pause.
  std::string edtScalar = "1";
  std::string cboDivision;  // "seconds", "minutes", "milliseconds"

  // Focus a window; the title is written unquoted.
  std::string cboWindows;
  bool chkFShowOnlyOpen = true;

  // OS commands: log in or out.
  int rdgWin = 0;  // 0 login, 1 logout
  std::string edtUsername;
  std::string edtPassword;
  std::string edtDomain;

  // Send keystrokes.
  std::string edtKeystrokes;
  bool chkInsertPause = true;
  std::string edtPause = "50";

  // Wait for a window.
  std::string edtHowLong = "1";
  std::string cboUnits;  // "seconds", "minutes"
  std::string cboWaitWindow;
  std::string edtCheckInterval = "3";
  int rdgAction = 2;  // 0 start a task, 1 stop this task, 2 continue
  std::string cboTaskToStart;

  // Dial-up.
  std::string cboDialups;
  bool rdoConnect = true;

  std::string edtRFilename;

  std::string edtMessage;
  bool chkWaitForAck = false;

  std::string edtReminder;
  std::string edtRewaitFor = "2";

  // Check for mail; 0 stop this task, 1 continue.
  std::string edtServer;
  std::string edtPOPUsername;
  std::string edtPOPPassword;
  int rdgWaitingMail = 1;
  int rdgNoWaitingMail = 0;

  // Local file steps.
  std::string edtSourceFile;
  std::string edtDestFile;

  // FTP quick send and retrieve.
  std::string edtFTPHost;
  std::string edtFTPUsername;
  std::string edtFTPPassword;
  std::string edtFTPPort = "21";
  std::string edtLocal;
  std::string edtRemote;
  std::string edtFTPLogFile;
  bool chkOverwrite = true;

  // FTP login.
  std::string edtLoginHost;
  std::string edtLoginUsername = "anonymous";
  std::string edtLoginPassword;
  std::string edtLoginPort = "21";
  std::string edtFTPLogFilename;
  bool chkFTPLogOverwrite = true;

  // FTP file steps; transfer type 0 default, 1 ASCII, 2 binary.
  std::string edtFTPSource;
  std::string edtFTPDest;
  int rdoTransferType = 0;

  // Change the local or the FTP directory.
  std::string edtDirectory;

  std::string edtComment;

  std::string edtLoop = "1";

  // Send a mail message; the body goes to a file of its own.
  std::string edtSMTPServer;
  std::string edtSMTPUsername;
  std::string edtSMTPTo;
  std::string edtSMTPCC;
  std::string edtSMTPSubject;
  std::string memBody;  // lines separated by "\n"

  bool operator==(const ParameterFields&) const = default;
};

}  // namespace rv
