#pragma once

// TfrmParameters, the step parameter editor: the modal dialog in which one
// step line is entered or changed, one page per command family. The step
// builder prepares it for a new step of a command-tree entry or for an
// existing line and runs it; OK gives the built line, anything else "".
// The dialog is made once and reused: every control keeps its last value
// unless setting up a page resets it. Lines are built, loaded and checked by
// the functions of step_line_writer.h, step_line_loader.h and
// step_page_checks.h; this class holds the widgets and their handlers.

#include <QDialog>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "settings/parameter_fields.h"
#include "settings/step_page.h"
#include "settings/step_parameter_editor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace rv {

class Clock;
class Desktop;
class DialUp;
class DirectoryDialog;
class Dispatcher;
class FileDialogs;
class JournalControl;
class MessageBox;
class ProgramStarter;
class RadioItems;
class RecordingSession;
class Sound;

// Everything the editor talks to outside itself; the program passes the
// real ones, tests their fakes. A service left out makes its feature do
// nothing (no windows listed, no dial-ups, no sound).
struct ParametersServices {
  MessageBox* messages = nullptr;
  FileDialogs* dialogs = nullptr;
  DirectoryDialog* directories = nullptr;
  // The script editor and the help topics are started through it.
  ProgramStarter* starter = nullptr;
  // Window lists and the recording's stop hotkey.
  Desktop* desktop = nullptr;
  DialUp* dial_up = nullptr;
  Sound* sound = nullptr;
  // Recording and test playback on the Record page; with the desktop and
  // the main thread it makes the recording session.
  JournalControl* journal = nullptr;
  Dispatcher* main_thread = nullptr;
  // Names the mail body files; the system clock when none.
  const Clock* clock = nullptr;
  // The names of the tasks in the main window's list, for the Wait page.
  std::function<std::vector<std::string>()> task_names;
  // The directory of the running program, where the script editor "rvide"
  // is looked for (see ProgramFiles); with a trailing slash.
  std::string program_directory;
  // Help topics ("Keystrokes.html"); trailing slash.
  std::string help_directory;
  // Mail body files; the data directory when empty.
  std::string data_directory;
  // Runs a dialog modally and returns its result; exec() when none. Tests
  // answer the dialog here instead of entering an event loop.
  std::function<int(QDialog&)> run_modal;
};

class TfrmParameters final : public QDialog, public StepParameterEditor {
  Q_OBJECT

 public:
  explicit TfrmParameters(ParametersServices services, QWidget* parent = nullptr);
  ~TfrmParameters() override;

  bool PrepareNewStep(const std::string& display_name) override;
  bool PrepareExistingStep(const std::string& line) override;
  std::string RunEditor() override;

  // Visibility and focus of the current page; run on every showing.
  void FormShow();
  void comOKClick();
  void comCancelClick();
  // Every way of closing but OK leaves an empty result.
  void done(int result) override;

  // Page handlers.
  void comBrowseClick();
  void comSBrowseClick();
  void comRBrowseClick();
  void comScriptBrowseClick();
  void comSrcBrowseClick();
  void comDestBrowseClick();
  void comFTPUpBrowseClick();
  void comLogFileBrowseClick();
  void comDirBrowseClick();
  void chkFShowOnlyOpenClick();
  void rdgActionClick();
  void rdoConnectClick();
  void rdgWinClick();
  void rdoPlaySoundClick();
  void rdoStopPlayClick();
  void comPlayClick();
  void comStopPlayClick();
  void chkInsertPauseClick();
  void comReferenceClick();
  void comCreateClick();
  void comEditScriptClick();
  void comStartClick();
  void comStopClick();
  void comPlaybackClick();
  // Leaving a field of the Start page: a double quote in it is refused and
  // the field gets the focus back. False when refused.
  bool CheckNoQuotes(QLineEdit* edit);

  // What the controls hold, and setting them all at once.
  ParameterFields Fields() const;
  void SetFields(const ParameterFields& fields);

  PageId CurrentPageId() const { return page_id_; }
  QWidget* CurrentPage() const { return current_page_; }
  const std::string& ResultLine() const { return result_line_; }
  const std::string& CurrentMailFile() const { return current_mail_file_; }
  QWidget* FocusTarget() const { return focus_target_; }
  QString PageTitle() const;
  QString PageDescription() const;

  // The pages.
  QWidget *pnlExecute, *pnlDDE, *pnlBASIC, *pnlSound, *pnlWait, *pnlFocus, *pnlSystem,
      *pnlKeystrokes, *pnlCondition, *pnlInternet, *pnlRecord, *pnlMessage, *pnlReminder,
      *pnlcheckMail, *pnlFileIO, *pnlFTPUpload, *pnlFTPLogin, *pnlFTPFileIO, *pnlChangeDir,
      *pnlComment, *pnlLoop, *pnlSMTP;
  QWidget* pnlOSCommands1;

  // Their controls, by page.
  QLabel *lblExecuteTitle, *lblExecute3, *lblParameters, *lblDefaultDir;
  QLineEdit *edtCommandLine, *edtParams, *edtDefaultDir;
  QPushButton* comBrowse;
  RadioItems* rdgWindowState;

  QLineEdit *edtDDEName, *edtDDETopic, *edtDDEItem;
  QRadioButton *rdoRequest, *rdoExecute;

  QLineEdit* edtBASIC;
  QPushButton *comScriptBrowse, *comCreate, *comEditScript;

  QRadioButton *rdoPlaySound, *rdoStopPlay;
  QLineEdit* edtSound;
  QPushButton *comSBrowse, *comPlay, *comStopPlay;
  QCheckBox* chkWaitForSound;

  QLineEdit* edtScalar;
  QComboBox* cboDivision;

  QComboBox* cboWindows;
  QCheckBox* chkFShowOnlyOpen;

  RadioItems* rdgWin;
  QLineEdit *edtUsername, *edtPassword, *edtDomain;

  QLineEdit *edtKeystrokes, *edtPause;
  QPushButton* comReference;
  QCheckBox* chkInsertPause;

  QLineEdit *edtHowLong, *edtCheckInterval;
  QComboBox *cboUnits, *cboWaitWindow, *cboTaskToStart;
  RadioItems* rdgAction;

  QComboBox* cboDialups;
  QRadioButton *rdoConnect, *rdoDisconnect;

  QPushButton *comStart, *comStop, *comPlayback, *comRBrowse;
  QLineEdit* edtRFilename;

  QLineEdit* edtMessage;
  QCheckBox* chkWaitForAck;

  QLineEdit *edtReminder, *edtRewaitFor;

  QLineEdit *edtServer, *edtPOPUsername, *edtPOPPassword;
  RadioItems *rdgWaitingMail, *rdgNoWaitingMail;

  QLabel *lblFileIOTitle, *lblIOSource, *lblDestination, *lblIONote;
  QLineEdit *edtSourceFile, *edtDestFile;
  QPushButton *comSrcBrowse, *comDestBrowse;

  QLabel* lblFTPTitle;
  QLineEdit *edtFTPHost, *edtFTPUsername, *edtFTPPassword, *edtFTPPort, *edtLocal, *edtRemote,
      *edtFTPLogFile;
  QPushButton* comFTPUpBrowse;
  QCheckBox* chkOverwrite;

  QLineEdit *edtLoginHost, *edtLoginUsername, *edtLoginPassword, *edtLoginPort, *edtFTPLogFilename;
  QPushButton* comLogFileBrowse;
  QCheckBox* chkFTPLogOverwrite;

  QLabel *lblFTPFileIO, *lblFTPSource, *lblFTPDest;
  QLineEdit *edtFTPSource, *edtFTPDest;
  RadioItems* rdoTransferType;

  QLabel *lblChangeDirTitle, *lblCDText;
  QLineEdit* edtDirectory;
  QPushButton* comDirBrowse;

  QLineEdit* edtComment;
  QLineEdit* edtLoop;

  QLineEdit *edtSMTPServer, *edtSMTPUsername, *edtSMTPTo, *edtSMTPCC, *edtSMTPSubject;
  QPlainTextEdit* memBody;

  QPushButton *comOK, *comCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildPages();
  QWidget* PanelFor(PageId page) const;
  void ShowPage(QWidget* page);
  void ApplyEnabling();
  void SetTitles(PageId page, bool loaded);
  void FillWindowList(QComboBox* combo, bool only_visible);
  void FillTaskList();
  void FillDialups();
  std::optional<std::string> OpenFile(bool save, const std::string& caption,
                                      const std::string& filter, const std::string& suffix,
                                      bool must_exist);
  void StartScriptEditor(const std::vector<std::string>& args);
  void SetRecordButtons(bool start, bool stop, bool playback);
  int RunModal(QDialog& dialog);
  // Writes the body to the current mail file, making one when none is held.
  std::optional<std::string> SaveMailBody();
  void LoadMailBody(const std::string& path);

  ParametersServices services_;
  std::unique_ptr<RecordingSession> recording_;
  PageId page_id_ = PageId::kNone;
  QWidget* current_page_ = nullptr;
  QWidget* focus_target_ = nullptr;
  std::string result_line_;
  std::string current_mail_file_;
  std::map<QWidget*, std::pair<QLabel*, QLabel*>> headings_;
  bool checking_quotes_ = false;
};

}  // namespace rv
